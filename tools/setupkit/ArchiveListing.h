// setup.zip read natively through minizip: its members in directory order, each read through
// once to find damage, and looked up by name exactly as the install pass looks them up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MemberIndex;

namespace setupkit {

struct ArchiveMember {
    std::string name;
    std::uint64_t size = 0;     // uncompressed, as the directory records it
    unsigned long dosDate = 0;  // DOS date and time, which setup gives the placed file
    std::string damage;         // why setup would not extract it; empty when it is whole
};

class ArchiveListing {
public:
    // The longest member name the installer's lookup matches; a longer one it never finds.
    static constexpr std::size_t kMaxMemberName = 255;

    ArchiveListing();
    ~ArchiveListing();
    ArchiveListing(const ArchiveListing&) = delete;
    ArchiveListing& operator=(const ArchiveListing&) = delete;

    // False when minizip cannot open the file as an archive (then setup cannot either).
    bool open(const std::string& path);
    bool isOpen() const { return zip_ != nullptr; }
    // False when the directory could not be walked to its end (entries beyond are unknown).
    bool complete() const { return complete_; }

    const std::vector<ArchiveMember>& members() const { return members_; }
    // The member setup extracts for name (ASCII letter case ignored, the first entry of a name
    // wins); -1 when setup finds none.
    int find(const std::string& name) const;

private:
    void close();
    std::string readThrough();  // the damage of the current entry, empty when whole

    void* zip_ = nullptr;  // unzFile
    std::unique_ptr<MemberIndex> index_;
    std::vector<ArchiveMember> members_;
    std::vector<unsigned long> offsets_;  // directory offset of each member, for find()
    bool complete_ = false;
};

}  // namespace setupkit
