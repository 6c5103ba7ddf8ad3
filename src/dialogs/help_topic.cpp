/*
 * Builds the address the help viewer opens: help.chm and language 1 give help.chm::/ru/index.html.
 */
#include "dialogs/help_topic.h"

std::u16string_view HelpStartPage(int16_t language) {
    return language == 1 ? u"/ru/index.html" : u"/en/index.html";
}

std::u16string HelpTopicPath(std::u16string_view helpFile, int16_t language) {
    std::u16string path(helpFile);
    path += u"::";
    path += HelpStartPage(language);
    return path;
}
