// Capturing windows as they are on screen, and writing the pictures as PNG files.
#include "DriverDetail.h"

#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace ui {
namespace {

bool paintPending(HWND window) {
    RECT r{};
    if (GetUpdateRect(window, &r, FALSE)) return true;
    for (HWND c : detail::descendants(window))
        if (IsWindowVisible(c) && GetUpdateRect(c, &r, FALSE)) return true;
    return false;
}

// Painting happens when the program's queue runs empty, after everything sent or posted.
void waitForPaint(HWND window) {
    waitForIdle(window, Ms(2000));
    waitUntil([&] { return !paintPending(window); }, Ms(1000));
}

}  // namespace

namespace detail {

Canvas::Canvas(int w, int h) : width(w), height(h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;  // negative: rows run top to bottom
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc && bitmap) old = SelectObject(dc, bitmap);
}

Canvas::~Canvas() {
    if (old) SelectObject(dc, old);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
}

Image Canvas::image() const {
    Image img;
    img.width = width;
    img.height = height;
    GdiFlush();
    const auto* px = static_cast<const std::uint32_t*>(bits);
    img.pixels.assign(px, px + static_cast<size_t>(width) * height);
    // A 32-bit DIB word is 0xXXRRGGBB; the top byte is undefined after BitBlt.
    for (auto& p : img.pixels) p &= 0xFFFFFF;
    return img;
}

}  // namespace detail

namespace {

Image fromScreen(const RECT& r) {
    detail::Canvas canvas(r.right - r.left, r.bottom - r.top);
    if (!canvas.ok()) return {};
    HDC screen = GetDC(nullptr);
    BOOL ok = BitBlt(canvas.dc, 0, 0, canvas.width, canvas.height, screen, r.left, r.top,
                     SRCCOPY | CAPTUREBLT);
    ReleaseDC(nullptr, screen);
    return ok ? canvas.image() : Image{};
}

Image printed(HWND window, bool clientOnly) {
    RECT r{};
    if (clientOnly)
        GetClientRect(window, &r);
    else
        GetWindowRect(window, &r);
    if (r.right <= r.left || r.bottom <= r.top) return {};
    detail::Canvas canvas(r.right - r.left, r.bottom - r.top);
    if (!canvas.ok() || !PrintWindow(window, canvas.dc, clientOnly ? PW_CLIENTONLY : 0)) return {};
    return canvas.image();
}

void putBigEndian(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// One PNG chunk: length, type, data, and the CRC of type and data.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putBigEndian(out, crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.data()),
                            static_cast<uInt>(body.size())));
}

std::string safeFileName(std::string name) {
    for (char& c : name)
        if (std::string("\\/:*?\"<>|").find(c) != std::string::npos ||
            static_cast<unsigned char>(c) < 32)
            c = '_';
    return name.empty() ? "screenshot" : name;
}

bool makeFolders(const std::string& path) {
    if (path.empty()) return false;
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    size_t cut = path.find_last_of('\\');
    if (cut != std::string::npos && cut > 2) makeFolders(path.substr(0, cut));
    return CreateDirectoryA(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

}  // namespace

Image capture(HWND window, bool clientOnly) {
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!window) return fromScreen(screen);
    if (!IsWindow(window)) return {};
    waitForPaint(GetAncestor(window, GA_ROOT));
    RECT r{};
    if (clientOnly)
        r = clientRectOnScreen(window);
    else
        GetWindowRect(window, &r);
    RECT visible{};
    if (IsIconic(window) || !IsWindowVisible(window) || !IntersectRect(&visible, &r, &screen))
        return printed(window, clientOnly);
    // Only what is on the screen can be read from it; a part beyond the edge is cut off.
    // A finished paint reaches the screen only when the program next goes idle and the display
    // server has taken its picture, so a read right away can still show the old pixels: read
    // until two reads, a round trip to the program apart, agree (a window that keeps moving
    // is taken as it is after a second).
    const HWND root = GetAncestor(window, GA_ROOT);
    Image image = fromScreen(visible);
    const auto deadline = std::chrono::steady_clock::now() + Ms(1000);
    while (std::chrono::steady_clock::now() < deadline) {
        waitForIdle(root, Ms(500));
        std::this_thread::sleep_for(detail::kPoll);
        Image again = fromScreen(visible);
        if (again.pixels == image.pixels) break;
        image = std::move(again);
    }
    return image;
}

bool savePng(const Image& image, const std::string& path) {
    if (image.empty()) return false;
    // Each row: filter type 0 (none), then R, G, B.
    std::string raw;
    raw.reserve(static_cast<size_t>(image.height) * (1 + image.width * 3));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back('\0');
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = image.at(x, y);
            raw.push_back(static_cast<char>((p >> 16) & 0xFF));
            raw.push_back(static_cast<char>((p >> 8) & 0xFF));
            raw.push_back(static_cast<char>(p & 0xFF));
        }
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()),
                  Z_BEST_SPEED) != Z_OK)
        return false;
    packed.resize(packedSize);

    std::string header;
    putBigEndian(header, static_cast<std::uint32_t>(image.width));
    putBigEndian(header, static_cast<std::uint32_t>(image.height));
    header += std::string("\x08\x02\x00\x00\x00",
                          5);  // 8 bits, RGB, deflate, no filter set, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", "");

    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

std::string screenshotDir() {
    char value[MAX_PATH * 4] = {};
    DWORD n = GetEnvironmentVariableA("PEBRIX_SCREENSHOT_DIR", value, sizeof value);
    std::string dir;
    if (n > 0 && n < sizeof value) {
        dir = windowsPath(value);
    } else {
        char temp[MAX_PATH + 1] = {};
        GetTempPathA(sizeof temp, temp);
        dir = std::string(temp) + "pebrix-screenshots";
    }
    while (dir.size() > 3 && (dir.back() == '\\' || dir.back() == '/')) dir.pop_back();
    makeFolders(dir);
    return dir;
}

std::string saveScreenshot(HWND window, const std::string& name) {
    Image image = capture(window);
    if (image.empty()) return "";
    std::string path = screenshotDir() + "\\" + safeFileName(name) + ".png";
    return savePng(image, path) ? path : "";
}

}  // namespace ui
