#include "model/Istanti.h"

#include <gtest/gtest.h>

TEST(Istanti, KeyLookUpIgnoresCaseNotLeadingZeros)
{
    ListaIstante l;
    l.Voci.push_back({"Ab", {}});
    l.Voci.push_back({"12", {}});
    l.Voci.push_back({"aB", {}});
    EXPECT_EQ(l.indexOf("ab"), 0);
    EXPECT_EQ(l.indexOf("012"), -1);
    EXPECT_EQ(l.indexOf("12"), 1);
}
