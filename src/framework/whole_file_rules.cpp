#include "framework/whole_file_rules.h"

#include "base/number_text.h"
#include "base/system_errors.h"

#include <algorithm>
#include <utility>

namespace fw {
namespace {

bool IsLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Parts between backslashes that Windows would keep exactly as they are written.
bool PlainParts(std::u16string_view parts) {
    for (;;) {
        const size_t end = parts.find(u'\\');
        const std::u16string_view part = parts.substr(0, end);
        if (part.empty() || part.back() == u'.' || part.back() == u' ') {
            return false; // also "." and ".."
        }
        if (end == std::u16string_view::npos) {
            return true;
        }
        parts.remove_prefix(end + 1);
    }
}

} // namespace

std::u16string ExtendedLengthPath(std::u16string_view path) {
    if (path.find(u'/') != std::u16string_view::npos) {
        return std::u16string(path);
    }
    // C:\ and at least one part after it.
    if (path.size() > 3 && IsLetter(path[0]) && path[1] == u':' && path[2] == u'\\' &&
        PlainParts(path.substr(3))) {
        return u"\\\\?\\" + std::u16string(path);
    }
    // \\server\share and at least one part after it; not \\?\ or \\.\, which are no shares.
    if (path.size() > 2 && path.substr(0, 2) == u"\\\\" && path[2] != u'?' && path[2] != u'.') {
        const std::u16string_view rest = path.substr(2);
        const size_t server = rest.find(u'\\');
        const size_t share =
            server == std::u16string_view::npos ? server : rest.find(u'\\', server + 1);
        if (share != std::u16string_view::npos && PlainParts(rest)) {
            return u"\\\\?\\UNC\\" + std::u16string(rest);
        }
    }
    return std::u16string(path);
}

WholeFilePaths PathsForWholeFile(std::u16string_view fullPath, uint32_t processId,
                                 unsigned attempt) {
    std::u16string suffix = u"." + DecimalText(processId);
    if (attempt > 0) {
        suffix += u'-';
        suffix += DecimalText(attempt);
    }
    suffix += u".tmp";
    // The temporary file lies beside the file, named after it, so it takes the same form. Its
    // name is cut where the file's, with the suffix, would pass the longest name a file
    // system takes; the cut never parts the halves of a character beyond the BMP.
    std::u16string target = ExtendedLengthPath(fullPath);
    const size_t slash = target.find_last_of(u'\\');
    const size_t start = slash == std::u16string::npos ? 0 : slash + 1;
    size_t end = target.size();
    if (end - start + suffix.size() > LongestFileName) {
        end = start + LongestFileName - suffix.size();
        if (end > start && target[end - 1] >= 0xD800 && target[end - 1] <= 0xDBFF) {
            --end; // a high surrogate whose low one would be cut off
        }
    }
    std::u16string temporary(target, 0, end);
    temporary += suffix;
    return {std::move(target), std::move(temporary)};
}

std::optional<unsigned> RetryWait(uint32_t error, unsigned waited) {
    constexpr unsigned Step = 10;
    constexpr unsigned Limit = 100;
    const bool momentary =
        error == system_error::SharingViolation || error == system_error::AccessDenied;
    if (!momentary || waited >= Limit) {
        return std::nullopt;
    }
    return std::min(Step, Limit - waited);
}

} // namespace fw
