/*
 * Checks the tag text built from a name, a form index and a type character, using a table of cases
 * whose expected strings are spelled out in full.
 */
#include "tags/TagText.h"

#include <gtest/gtest.h>

namespace {

struct TagTextCase {
    const char* name;
    // Picks the delimiter pair: 0 is <% %>, 1 is <* *>, 2 is {% %} and 3 is {* *}.
    int form;
    // Follows the opening delimiter only, so an empty name with '^' in form 0 leaves <%^%>.
    char type;
    const char* expected;
};

class TagTextTest : public ::testing::TestWithParam<TagTextCase> {};

TEST_P(TagTextTest, BuildsTheTag) {
    const TagTextCase& c = GetParam();
    // Converting to std::string makes the comparison go by content, not by pointer.
    EXPECT_EQ(TagText(QString::fromUtf8(c.name), c.form, QLatin1Char(c.type)).toStdString(),
              c.expected);
}

// The field menu passes its item index 0..3 with "=", the tags menu 0..1 with
// "?", the SQL window's clipboard key an empty name with "^".
INSTANTIATE_TEST_SUITE_P(Forms, TagTextTest,
                         ::testing::Values(TagTextCase{"Value", 0, '=', "<%=Value%>"},
                                           TagTextCase{"String", 1, '=', "<*=String*>"},
                                           TagTextCase{"ValueSet", 2, '=', "{%=ValueSet%}"},
                                           TagTextCase{"StringSet", 3, '=', "{*=StringSet*}"},
                                           TagTextCase{"Region", 0, '?', "<%?Region%>"},
                                           TagTextCase{"Region", 1, '?', "<*?Region*>"},
                                           TagTextCase{"", 0, '^', "<%^%>"},
                                           TagTextCase{"Order Date", 2, '=', "{%=Order Date%}"}));

}  // namespace
