#include "desktop/png_encoding.h"

#include "framework/com.h"

#include <wincodec.h>

#include <new>

namespace {

// The ids spelt out here: the library of ids would bring thousands more into the program.
constexpr CLSID ImagingFactoryClass = {
    0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
constexpr IID ImagingFactoryInterface = {
    0xec5ec8a9, 0xc395, 0x4314, {0x9c, 0x77, 0x54, 0xd7, 0xa9, 0x35, 0xff, 0x70}};
constexpr GUID PngContainer = {
    0x1b7cfaf4, 0x713f, 0x473c, {0xbb, 0xcd, 0x61, 0x37, 0x42, 0x5f, 0xae, 0xaf}};
constexpr GUID MicrosoftVendor = {
    0xf0e749ca, 0xedef, 0x4589, {0xa7, 0x3a, 0xee, 0x0e, 0x62, 0x6a, 0x2a, 0x2b}};
constexpr WICPixelFormatGUID Bgr24 = {
    0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0c}};

// The imaging component's PNG encoder writes into a stream in memory; the caller decides
// where the bytes go, so that a file is only ever written whole. The result of the first
// step that failed, or S_OK.
HRESULT Encode(const ScreenPicture& picture, IStream* stream) {
    fw::ComPtr<IWICImagingFactory> factory;
    // Reached through COM by its class, never loaded by its file name.
    HRESULT result = ::CoCreateInstance(ImagingFactoryClass, nullptr, CLSCTX_INPROC_SERVER,
                                        ImagingFactoryInterface, factory.PutVoid());
    // Windows' own encoder, not whichever a program installed first: the same file on every
    // machine, and no other vendor's code in the process. The vendor is only a preference,
    // so the encoder is asked whose it is as well, and another vendor's is not used.
    fw::ComPtr<IWICBitmapEncoder> encoder;
    fw::ComPtr<IWICBitmapEncoderInfo> info;
    GUID vendor{};
    if (SUCCEEDED(result)) {
        result = factory->CreateEncoder(PngContainer, &MicrosoftVendor, encoder.Put());
    }
    if (SUCCEEDED(result)) {
        result = encoder->GetEncoderInfo(info.Put());
    }
    if (SUCCEEDED(result)) {
        result = info->GetVendorGUID(&vendor);
    }
    if (SUCCEEDED(result) && vendor != MicrosoftVendor) {
        result = WINCODEC_ERR_COMPONENTNOTFOUND;
    }
    if (SUCCEEDED(result)) {
        result = encoder->Initialize(stream, WICBitmapEncoderNoCache);
    }
    fw::ComPtr<IWICBitmapFrameEncode> frame;
    fw::ComPtr<IPropertyBag2> options;
    if (SUCCEEDED(result)) {
        result = encoder->CreateNewFrame(frame.Put(), options.Put());
    }
    if (SUCCEEDED(result)) {
        result = frame->Initialize(options.Get());
    }
    if (SUCCEEDED(result)) {
        result =
            frame->SetSize(static_cast<UINT>(picture.Width()), static_cast<UINT>(picture.Height()));
    }
    // The encoder may answer with another format it would rather have; the picture's own
    // pixels are written unconverted or not at all.
    WICPixelFormatGUID format = Bgr24;
    if (SUCCEEDED(result)) {
        result = frame->SetPixelFormat(&format);
    }
    if (SUCCEEDED(result) && format != Bgr24) {
        result = WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    }
    // The picture's rows lie bottom-up: one row at a time, from the top.
    const auto stride = static_cast<UINT>(picture.Stride());
    for (int y = 0; SUCCEEDED(result) && y < picture.Height(); ++y) {
        result = frame->WritePixels(1, stride, stride, const_cast<BYTE*>(picture.Row(y)));
    }
    if (SUCCEEDED(result)) {
        result = frame->Commit();
    }
    if (SUCCEEDED(result)) {
        result = encoder->Commit();
    }
    return result;
}

// Everything the stream holds, into bytes.
HRESULT ReadAll(IStream* stream, std::string& bytes) {
    STATSTG stat{};
    HRESULT result = stream->Stat(&stat, STATFLAG_NONAME);
    if (SUCCEEDED(result) && stat.cbSize.QuadPart > 0x7FFFFFFF) {
        result = E_OUTOFMEMORY;
    }
    const auto size = static_cast<ULONG>(stat.cbSize.QuadPart);
    if (SUCCEEDED(result)) {
        result = stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    }
    if (FAILED(result)) {
        return result;
    }
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY; // called from a window procedure: nothing may unwind out
    }
    ULONG read = 0;
    result = stream->Read(bytes.data(), size, &read);
    return SUCCEEDED(result) && read != size ? E_FAIL : result;
}

} // namespace

HRESULT EncodePng(const ScreenPicture& picture, std::string& png) {
    fw::ComPtr<IStream> stream;
    HRESULT result = ::CreateStreamOnHGlobal(nullptr, TRUE, stream.Put());
    if (SUCCEEDED(result)) {
        result = Encode(picture, stream.Get());
    }
    if (SUCCEEDED(result)) {
        result = ReadAll(stream.Get(), png);
    }
    return result;
}
