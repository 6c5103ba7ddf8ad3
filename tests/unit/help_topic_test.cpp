#include "dialogs/help_topic.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

// The help opens where the interface texts come from: Russian for 1 only.
TEST(HelpTopic, StartPageOfTheInterfaceLanguage) {
    struct Case {
        int16_t Language;
        std::u16string Page;
    };
    const Case cases[] = {
        {0, u"/en/index.html"},  {1, u"/ru/index.html"},   {2, u"/en/index.html"},
        {-1, u"/en/index.html"}, {257, u"/en/index.html"}, {INT16_MIN, u"/en/index.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HelpStartPage(c.Language), c.Page) << c.Language;
    }
}

// The file and the page as they are, blanks and Cyrillic included: no quotes around them.
TEST(HelpTopic, TopicPathNamesTheFileAndThePage) {
    struct Case {
        std::u16string HelpFile;
        int16_t Language;
        std::u16string Path;
    };
    const Case cases[] = {
        {u"C:\\Tools\\kel.chm", 1, u"C:\\Tools\\kel.chm::/ru/index.html"},
        {u"C:\\Tools\\kel.chm", 0, u"C:\\Tools\\kel.chm::/en/index.html"},
        {u"C:\\Users\\Анна\\Мои программы\\Лупа\\kel.chm", 1,
         u"C:\\Users\\Анна\\Мои программы\\Лупа\\kel.chm::/ru/index.html"},
        {u"C:\\Users\\Анна\\My Programs\\kel.chm", 0,
         u"C:\\Users\\Анна\\My Programs\\kel.chm::/en/index.html"},
        {u".\\kel.chm", 2, u".\\kel.chm::/en/index.html"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HelpTopicPath(c.HelpFile, c.Language), c.Path);
    }
}
