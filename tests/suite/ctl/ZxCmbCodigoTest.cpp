/*
 * Fills a combo and its parallel list of codes in step, then checks that the code at the selected
 * index is the current one. With nothing selected the current code is empty.
 */
#include "platform/suite/ctl/ZxCmbCodigo.h"

#include <gtest/gtest.h>

namespace {

TEST(ZxCmbCodigoTest, CodesFollowTheItems)
{
    TZxCmbCodigo combo;
    int clicks = 0;
    combo.OnClick = [&clicks](TComponent*) { ++clicks; };
    combo.SetDropDownCount(15);
    for (const auto& [title, code] : {std::pair{"Identificación", "COD_EMPL"}, std::pair{"Nombre", "NOM_EMPL"}}) {
        combo.Items().Add(QString::fromUtf8(title));
        combo.Codigos().Add(QString::fromUtf8(code));
    }
    EXPECT_EQ(combo.DropDownCount(), 15);
    EXPECT_EQ(combo.CodigoActual(), QString());

    combo.SetItemIndex(0);
    EXPECT_EQ(combo.CodigoActual(), QStringLiteral("COD_EMPL"));
    // Setting the index from code is silent, whereas PickItem fires OnClick like a user.
    EXPECT_EQ(clicks, 0);
    combo.PickItem(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(combo.CodigoActual(), QStringLiteral("NOM_EMPL"));

    // The search ignores case; an unknown code returns false and leaves the selection alone.
    EXPECT_TRUE(combo.SeleccionarCodigo(QStringLiteral("cod_empl")));
    EXPECT_EQ(combo.ItemIndex(), 0);
    EXPECT_FALSE(combo.SeleccionarCodigo(QStringLiteral("COD_RETI")));
    EXPECT_EQ(combo.ItemIndex(), 0);
}

} // namespace
