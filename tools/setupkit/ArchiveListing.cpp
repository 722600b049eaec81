// Walking setup.zip with the installer's own member lookup.
#include "tools/setupkit/ArchiveListing.h"

#include "install/MemberIndex.h"

#include <unzip.h>

namespace setupkit {

namespace {

// Opens a zip through minizip and steps through its directory, storing a member and its directory
// offset for each entry it gets past, and decompressing file data on the way to look for damage.
// The two vectors grow in step, so one index serves both. The name index is then built on the same
// handle; find() lets it pick an entry and turns that entry's directory offset back into a
// position in the member list.
constexpr unsigned kBufferSize = 16384;  // the installer's transfer buffer

}  // namespace

// Defined here because the header only forward-declares MemberIndex, and unique_ptr needs the full
// type to delete it.
ArchiveListing::ArchiveListing() : index_(std::make_unique<MemberIndex>()) {}
ArchiveListing::~ArchiveListing() { close(); }

// open() calls this first, so a listing can be reused without leaking the old handle or mixing two
// archives' members.
void ArchiveListing::close() {
    if (zip_) unzClose(static_cast<unzFile>(zip_));
    zip_ = nullptr;
    index_->clear();
    members_.clear();
    offsets_.clear();
}

bool ArchiveListing::open(const std::string& path) {
    close();
    zip_ = unzOpen(path.c_str());
    if (!zip_) return false;
    unzFile zip = static_cast<unzFile>(zip_);
    int err = unzGoToFirstFile(zip);
    while (err == UNZ_OK) {
        unz_file_info64 info;
        err = unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0);
        if (err != UNZ_OK) break;
        // The whole name, also one longer than the installer's lookup can match, so a finding
        // can say why a record does not find it.
        std::string name(info.size_filename, '\0');
        // The call above only asked for the name's length; this one fills a string of exactly that
        // size.
        err = unzGetCurrentFileInfo64(zip, &info, name.data(), static_cast<uLong>(name.size()),
                                      nullptr, 0, nullptr, 0);
        if (err != UNZ_OK) break;
        unz_file_pos position;
        if (unzGetFilePos(zip, &position) != UNZ_OK) break;
        ArchiveMember member;
        member.name = name;
        member.size = info.uncompressed_size;
        member.dosDate = info.dosDate;
        const bool isFolder = !member.name.empty() && member.name.back() == '/';
        const bool decodable =
            (info.compression_method == 0 || info.compression_method == Z_DEFLATED) &&
            !(info.flag & 1);
        if (!decodable) {
            member.damage = info.flag & 1 ? "it is encrypted"
                                          : "its compression method " +
                                                std::to_string(info.compression_method) +
                                                " is neither stored nor deflated";
        } else if (!isFolder) {
            member.damage = readThrough();
        }
        members_.push_back(member);
        offsets_.push_back(position.pos_in_zip_directory);
        err = unzGoToNextFile(zip);
    }
    // Each break above leaves err at another code (UNZ_OK when only unzGetFilePos failed), so an
    // interrupted walk counts as incomplete while the members already read stay listed.
    complete_ = err == UNZ_END_OF_LIST_OF_FILE;
    index_->build(zip);
    return true;
}

std::string ArchiveListing::readThrough() {
    unzFile zip = static_cast<unzFile>(zip_);
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return "its directory entry cannot be read";
    if (unzOpenCurrentFile(zip) != UNZ_OK) return "its data cannot be opened";
    std::unique_ptr<char[]> buffer(new char[kBufferSize]);
    std::uint64_t total = 0;
    int got;
    while ((got = unzReadCurrentFile(zip, buffer.get(), kBufferSize)) > 0) total += got;
    // Closed before the result is judged, so a failed read leaves no entry open.
    const int closed = unzCloseCurrentFile(zip);
    if (got < 0) return "its data cannot be decompressed (error " + std::to_string(got) + ")";
    // The library checks the CRC only once the recorded size was read whole.
    if (total != info.uncompressed_size)
        return "its data ends after " + std::to_string(total) + " of " +
               std::to_string(info.uncompressed_size) + " bytes";
    if (closed == UNZ_CRCERROR) return "its data does not match its CRC";
    if (closed != UNZ_OK) return "its data cannot be read (error " + std::to_string(closed) + ")";
    return {};
}

int ArchiveListing::find(const std::string& name) const {
    if (!zip_) return -1;
    unzFile zip = static_cast<unzFile>(zip_);
    if (index_->locate(zip, name.c_str()) != UNZ_OK) return -1;
    unz_file_pos position;
    if (unzGetFilePos(zip, &position) != UNZ_OK) return -1;
    // An entry the index finds but the walk never reached has no offset here, so it gives -1.
    for (std::size_t i = 0; i < offsets_.size(); ++i)
        if (offsets_[i] == position.pos_in_zip_directory) return static_cast<int>(i);
    return -1;
}

}  // namespace setupkit
