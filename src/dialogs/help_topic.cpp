#include "dialogs/help_topic.h"

std::u16string_view HelpStartPage(int16_t language) {
    return language == 1 ? u"/ru/index.html" : u"/en/index.html";
}

std::u16string HelpViewerArgument(std::u16string_view helpFile, int16_t language) {
    std::u16string argument = u"\"";
    argument += helpFile;
    argument += u"::";
    argument += HelpStartPage(language);
    argument += u"\"";
    return argument;
}
