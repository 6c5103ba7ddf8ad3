#include "loupe/png_encoding.h"

#include "framework/com.h"

#include <wincodec.h>

#include <new>

namespace {

// The imaging component's PNG encoder writes into a stream in memory; the caller decides
// where the bytes go, so that a file is only ever written whole.
bool Encode(const ScreenPicture& picture, IStream* stream) {
    fw::ComPtr<IWICImagingFactory> factory;
    // Reached through COM by its class, never loaded by its file name.
    if (FAILED(::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, factory.PutVoid()))) {
        return false;
    }
    fw::ComPtr<IWICBitmapEncoder> encoder;
    if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.Put())) ||
        FAILED(encoder->Initialize(stream, WICBitmapEncoderNoCache))) {
        return false;
    }
    fw::ComPtr<IWICBitmapFrameEncode> frame;
    fw::ComPtr<IPropertyBag2> options;
    if (FAILED(encoder->CreateNewFrame(frame.Put(), options.Put())) ||
        FAILED(frame->Initialize(options.Get())) ||
        FAILED(frame->SetSize(static_cast<UINT>(picture.Width()),
                              static_cast<UINT>(picture.Height())))) {
        return false;
    }
    // The encoder may answer with another format it would rather have; the picture's own
    // pixels are written unconverted or not at all.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (FAILED(frame->SetPixelFormat(&format)) || format != GUID_WICPixelFormat24bppBGR) {
        return false;
    }
    // The picture's rows lie bottom-up: one row at a time, from the top.
    const auto stride = static_cast<UINT>(picture.Stride());
    for (int y = 0; y < picture.Height(); ++y) {
        if (FAILED(frame->WritePixels(1, stride, stride, const_cast<BYTE*>(picture.Row(y))))) {
            return false;
        }
    }
    return SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
}

// Everything the stream holds.
std::optional<std::string> ReadAll(IStream* stream) {
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > 0x7FFFFFFF) {
        return std::nullopt;
    }
    const auto size = static_cast<ULONG>(stat.cbSize.QuadPart);
    LARGE_INTEGER start{};
    if (FAILED(stream->Seek(start, STREAM_SEEK_SET, nullptr))) {
        return std::nullopt;
    }
    std::string bytes;
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return std::nullopt; // called from a window procedure: nothing may unwind out
    }
    ULONG read = 0;
    if (FAILED(stream->Read(bytes.data(), size, &read)) || read != size) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace

std::optional<std::string> EncodePng(const ScreenPicture& picture) {
    fw::ComPtr<IStream> stream;
    if (FAILED(::CreateStreamOnHGlobal(nullptr, TRUE, stream.Put())) ||
        !Encode(picture, stream.Get())) {
        return std::nullopt;
    }
    return ReadAll(stream.Get());
}
