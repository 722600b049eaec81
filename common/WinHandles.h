// Owners for Win32 handles: one small class per kind of handle, so no release is forgotten.
// Registry keys have an owner of their own with the registry's calls (common/RegKey.h).
//
// Every owner starts empty, closes what it holds in its destructor and in reset(), hands the raw
// handle to an API with get(), and gives ownership away with release(). Owners return what the
// system returns and never show anything; policy lives in their callers.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <utility>

namespace win {

// The common shape: Traits says what "empty" is and how to close.
template <typename Traits>
class UniqueHandle {
public:
    using Type = typename Traits::Type;

    UniqueHandle() = default;
    explicit UniqueHandle(Type h) : h_(h) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& o) noexcept : h_(o.release()) {}
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        if (this != &o) reset(o.release());
        return *this;
    }

    Type get() const { return h_; }
    bool valid() const { return Traits::valid(h_); }
    explicit operator bool() const { return valid(); }

    // Closes the old handle first, then takes ownership of h.
    void reset(Type h = Traits::empty()) {
        if (Traits::valid(h_)) Traits::close(h_);
        h_ = h;
    }
    // Gives ownership away; the owner is empty afterwards.
    Type release() {
        Type h = h_;
        h_ = Traits::empty();
        return h;
    }
    // For APIs that write a new handle through a pointer: closes the old one first.
    Type* receive() {
        reset();
        return &h_;
    }

private:
    Type h_ = Traits::empty();
};

// Kernel objects: files, processes, threads, events, semaphores, mappings. CreateFile reports
// failure as INVALID_HANDLE_VALUE and most others as NULL; both count as empty.
struct KernelTraits {
    using Type = HANDLE;
    static Type empty() { return nullptr; }
    static bool valid(Type h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(Type h) { ::CloseHandle(h); }
};
using Handle = UniqueHandle<KernelTraits>;

struct FindTraits {
    using Type = HANDLE;
    static Type empty() { return INVALID_HANDLE_VALUE; }
    static bool valid(Type h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(Type h) { ::FindClose(h); }
};
using FindHandle = UniqueHandle<FindTraits>;

struct LibraryTraits {
    using Type = HMODULE;
    static Type empty() { return nullptr; }
    static bool valid(Type h) { return h != nullptr; }
    static void close(Type h) { ::FreeLibrary(h); }
};
using Library = UniqueHandle<LibraryTraits>;

template <typename T>
struct GdiTraits {
    using Type = T;
    static Type empty() { return nullptr; }
    static bool valid(Type h) { return h != nullptr; }
    static void close(Type h) { ::DeleteObject(h); }
};
using Bitmap = UniqueHandle<GdiTraits<HBITMAP>>;
using Font = UniqueHandle<GdiTraits<HFONT>>;
using Brush = UniqueHandle<GdiTraits<HBRUSH>>;

struct MemoryDcTraits {
    using Type = HDC;
    static Type empty() { return nullptr; }
    static bool valid(Type h) { return h != nullptr; }
    static void close(Type h) { ::DeleteDC(h); }
};
using MemoryDc = UniqueHandle<MemoryDcTraits>;

struct IconTraits {
    using Type = HICON;
    static Type empty() { return nullptr; }
    static bool valid(Type h) { return h != nullptr; }
    static void close(Type h) { ::DestroyIcon(h); }
};
using Icon = UniqueHandle<IconTraits>;

// A menu that no window holds: the system destroys a window's menu with the window, so an
// owner gives the menu away (release()) once a window has taken it.
struct MenuTraits {
    using Type = HMENU;
    static Type empty() { return nullptr; }
    static bool valid(Type h) { return h != nullptr; }
    static void close(Type h) { ::DestroyMenu(h); }
};
using Menu = UniqueHandle<MenuTraits>;

struct ViewTraits {
    using Type = void*;
    static Type empty() { return nullptr; }
    static bool valid(Type h) { return h != nullptr; }
    static void close(Type h) { ::UnmapViewOfFile(h); }
};
using MappedView = UniqueHandle<ViewTraits>;

// A window's device context, released to its window.
class WindowDc {
public:
    explicit WindowDc(HWND w) : w_(w), dc_(::GetDC(w)) {}
    ~WindowDc() {
        if (dc_) ::ReleaseDC(w_, dc_);
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;
    HDC get() const { return dc_; }

private:
    HWND w_;
    HDC dc_;
};

// BeginPaint / EndPaint around one paint request.
class PaintScope {
public:
    explicit PaintScope(HWND w) : w_(w) { dc_ = ::BeginPaint(w, &ps_); }
    ~PaintScope() { ::EndPaint(w_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return dc_; }
    const PAINTSTRUCT& info() const { return ps_; }

private:
    HWND w_;
    HDC dc_;
    PAINTSTRUCT ps_{};
};

// Selects a GDI object into a context and puts the previous one back.
class SelectScope {
public:
    SelectScope(HDC dc, HGDIOBJ obj) : dc_(dc), old_(::SelectObject(dc, obj)) {}
    ~SelectScope() {
        if (old_ && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
    }
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// COM for the calling thread (apartment model); uninitialises only when it succeeded. The one
// COM scope of the product: callers that need a first initialisation check result() == S_OK
// (S_FALSE: the thread had COM already).
class ComInit {
public:
    ComInit() : hr_(::CoInitialize(nullptr)) {}
    ~ComInit() {
        if (SUCCEEDED(hr_)) ::CoUninitialize();
    }
    ComInit(const ComInit&) = delete;
    ComInit& operator=(const ComInit&) = delete;
    HRESULT result() const { return hr_; }
    bool ok() const { return SUCCEEDED(hr_); }

private:
    HRESULT hr_;
};

// One reference to a COM interface.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ComPtr& operator=(ComPtr&& o) noexcept {
        if (this != &o) {
            reset();
            p_ = o.p_;
            o.p_ = nullptr;
        }
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset() {
        if (p_) {
            p_->Release();
            p_ = nullptr;
        }
    }
    // For APIs that return a new reference through a pointer.
    T** receive() {
        reset();
        return &p_;
    }
    void** receiveVoid() {
        reset();
        return reinterpret_cast<void**>(&p_);
    }

private:
    T* p_ = nullptr;
};

}  // namespace win
