/*
 * Checks that TZInfoAyuda gives labels mouse handlers that launch a program with key values from
 * the current record. Paths go to labels by index and keys are set label by label, while the
 * launch itself passes through one launcher function shared by the whole class. The fixture
 * records launches there and scripts the dialogs, so a test sees both what was started and what
 * the user was told.
 */
#include "platform/suite/ctl/ZInfoAyuda.h"

#include "platform/db/DataSource.h"
#include "platform/vcl/DBEdit.h"
#include "platform/vcl/Interaction.h"
#include "platform/vcl/Label.h"
#include "tests/suite/ctl/CtlFixtures.h"

#include <gtest/gtest.h>

namespace {

struct Launch {
    QString path;
    QStringList keyNames;
    QVariantList keyValues;
};

class ZInfoAyudaTest : public ::testing::Test {
protected:
    ZInfoAyudaTest()
    {
        for (TLabel*& label : labels)
            label = new TLabel(&owner);
        served.dataSet.Open();
        served.dataSet.Last();   // COD_EMPL 9, O'BRIEN
    }
    // The launcher is static and the recording one captures this fixture, so it has to be cleared
    // before the fixture is gone.
    ~ZInfoAyudaTest() override { TZInfoAyuda::SetLauncher({}); }

    void Press(TLabel* label) { label->MouseDown(mbLeft, 0, 1, 1); }

    // The launch is recorded whatever the answer; false tells the component that the program was
    // not started.
    void RecordLaunches(bool answer)
    {
        TZInfoAyuda::SetLauncher([this, answer](const QString& path, const QStringList& names, const QVariantList& values) {
            launches.append({path, names, values});
            return answer;
        });
    }

    // Members are destroyed in reverse order: info goes before the labels held by owner and before
    // the dataset in served, and scripted outlives them all.
    TScriptedInteraction scripted;
    ctltest::ServedEmployees served;
    TComponent owner;
    TLabel* labels[3] = {};
    TZInfoAyuda info;
    QList<Launch> launches;
};

TEST_F(ZInfoAyudaTest, EachLabelOpensThePathAtItsIndexWithTheRecordsKeys)
{
    info.SetDataSet(&served.dataSet);
    // Three labels and two paths: the third has nothing at its index, so it gets no handler and
    // pressing it launches nothing.
    info.AsignarEventosMouseDown({labels[0], labels[1], labels[2]},
                                 QVariantList{QStringLiteral("C:\\Zelvar\\ZNmContr.exe"), QStringLiteral("ZNmMreti")});
    // The two lists are split at the semicolons and paired by position, so cod_empl carries the
    // value of COD_EMPL, 9 on the last record. Only labels[0] gets keys; labels[1] launches with
    // none.
    info.CrearLlavesInformacion(QStringLiteral("cod_empl;nom_empl"), QStringLiteral("COD_EMPL;NOM_EMPL"), labels[0]);
    EXPECT_TRUE(labels[0]->OnMouseDown && labels[1]->OnMouseDown);
    EXPECT_FALSE(labels[2]->OnMouseDown);

    RecordLaunches(true);
    Press(labels[0]);
    Press(labels[1]);
    Press(labels[2]);
    ASSERT_EQ(launches.size(), 2);
    EXPECT_EQ(launches[0].path, QStringLiteral("C:\\Zelvar\\ZNmContr.exe"));
    EXPECT_EQ(launches[0].keyNames, (QStringList{QStringLiteral("cod_empl"), QStringLiteral("nom_empl")}));
    EXPECT_EQ(launches[0].keyValues, (QVariantList{9, QStringLiteral("O'BRIEN")}));
    EXPECT_EQ(launches[1].path, QStringLiteral("ZNmMreti"));
    EXPECT_TRUE(launches[1].keyNames.isEmpty());
    EXPECT_TRUE(Interaction().Shown().isEmpty());

    // A later call with fewer paths takes the handler back from the labels beyond them.
    info.AsignarEventosMouseDown({labels[0], labels[1]}, QVariantList{QStringLiteral("otro")});
    EXPECT_FALSE(labels[1]->OnMouseDown);
    EXPECT_EQ(info.PathOf(labels[0]), QStringLiteral("otro"));
    // A new path leaves the keys set earlier in place.
    EXPECT_EQ(info.KeyFieldsOf(labels[0]), (QStringList{QStringLiteral("COD_EMPL"), QStringLiteral("NOM_EMPL")}));
}

TEST_F(ZInfoAyudaTest, WithoutAHostAnswerItSaysWhichProgramIsMissing)
{
    info.AsignarEventosMouseDown({labels[0], labels[1]}, QVariantList{QStringLiteral("ZNmContr"), QString()});
    // No launcher is set yet, so this press leads straight to the message. The next one reaches
    // the recorder, which answers false, hence two messages but one launch. The empty path of
    // labels[1] still counts as a path.
    Press(labels[0]);
    RecordLaunches(false);
    Press(labels[1]);

    const QList<TShownDialog> shown = Interaction().Shown();
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].Text, QStringLiteral("Programa no disponible: ZNmContr"));
    EXPECT_EQ(shown[1].Text, QStringLiteral("Programa no disponible: "));
    EXPECT_EQ(launches.size(), 1);
}

TEST_F(ZInfoAyudaTest, KeysComeFromTheLabelsDataEditWhenNoDataSetIsSet)
{
    TDataSource source;
    source.SetDataSet(&served.dataSet);
    auto* edit = new TDBEdit(&owner);
    edit->SetDataSource(&source);
    edit->SetDataField(QStringLiteral("COD_EMPL"));
    // With no dataset set on info, the way to the record runs from the label to its focus control,
    // and from there through the data source to the dataset.
    labels[0]->SetFocusControl(edit);

    info.CrearLlavesInformacion(QStringLiteral("cod_empl"), QStringLiteral("COD_EMPL"), labels[0]);
    // Moves the cursor after the keys were defined. Getting 7 and not 9 shows that the values are
    // read when asked for.
    served.dataSet.First();
    EXPECT_EQ(info.KeyValuesOf(labels[0]), QVariantList{7});
}

TEST_F(ZInfoAyudaTest, FreedComponentsLeaveNoDanglingHandler)
{
    auto* infoOnHeap = new TZInfoAyuda(&owner);
    infoOnHeap->AsignarEventosMouseDown({labels[0], labels[1]}, QVariantList{QStringLiteral("p"), QStringLiteral("q")});
    // The component must forget a label freed before it, or its own deletion would touch freed
    // memory while taking the handlers back.
    delete labels[1];
    labels[1] = nullptr;
    delete infoOnHeap;
    EXPECT_FALSE(labels[0]->OnMouseDown);
}

} // namespace
