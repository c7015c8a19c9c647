#include "DialoghiFinti.h"
#include "ui/Animazion.h"
#include "ui/Aree_di_Collisione.h"
#include "ui/Aree_di_Energia_Totale.h"
#include "ui/Dettaglio_Aree.h"
#include "ui/Dettaglio_Aree_Proprieta.h"
#include "ui/Frequenz.h"
#include "ui/MenuGE.h"
#include "ui/Scala_Legenda.h"
#include "ui/informazion.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <QTimer>

#include <gtest/gtest.h>

namespace {

/// The main window with its eight companions, created in the program's order.
struct Applicazione {
    TMenuGEN menu;
    Tinformazioni informazioni{&menu};
    TAnimazione animazione{&menu};
    TFrequenze frequenze{&menu};
    TScalaLegenda scalaLegenda{&menu};
    TAreeDiCollisione areeDiCollisione{&menu};
    TAreeDiEnergiaTotale areeDiEnergiaTotale{&menu};
    TDettaglioAree dettaglioAree{&menu};
    TDettaglioAree_Proprieta dettaglioAreeProprieta{&menu};

    Applicazione()
    {
        menu.impostaFinestre({&informazioni, &animazione, &frequenze, &scalaLegenda, &areeDiCollisione,
                              &areeDiEnergiaTotale, &dettaglioAree, &dettaglioAreeProprieta});
    }
    void attiva(const char* voce)
    {
        QAction* a = menu.findChild<QAction*>(voce);
        ASSERT_NE(a, nullptr) << voce;
        a->trigger();
    }
};

}  // namespace

TEST(Finestre, ResultMenusShowTheirWindowsWithoutBlocking)
{
    Applicazione app;
    struct Caso { const char* voce; QWidget* finestra; };
    const Caso casi[] = {
        {"MenuItem1", &app.animazione},
        {"Frequenze_MEN", &app.frequenze},
        {"Mostra_Aree_Numero_Collisioni_MEN", &app.areeDiCollisione},
        {"Mostra_Aree_Energia_Totale_MEN", &app.areeDiEnergiaTotale},
        {"Dettaglio_Aree_MEN", &app.dettaglioAree},
    };
    for (const Caso& c : casi) {
        EXPECT_FALSE(c.finestra->isVisible()) << c.voce;
        app.attiva(c.voce);
        EXPECT_TRUE(c.finestra->isVisible()) << c.voce;
        EXPECT_FALSE(c.finestra->isModal()) << c.voce;
        c.finestra->close();
    }
    // The thresholds window is modal: check it while it runs, then close it.
    bool vista = false;
    QTimer::singleShot(0, [&] {
        vista = app.scalaLegenda.isVisible() && app.scalaLegenda.isModal();
        app.scalaLegenda.close();
    });
    app.attiva("CambiaScalaLegenda_MEN");
    EXPECT_TRUE(vista);
}

TEST(Finestre, SingleAnalysisOpensTheEnergyAreasOnlyWhenTheCommandSaysSo)
{
    struct Caso { const char* nome; bool aree; const char* angolo; bool aperta; int errori; };
    const Caso casi[] = {
        {"areas on", true, "15", true, 0},
        {"areas off", false, "15", false, 0},
        {"failed", true, "quindici", false, 1},
    };
    for (const Caso& c : casi) {
        DialoghiFinti finti;
        Applicazione app;
        app.menu.setDialoghi(finti);
        Sessione& s = app.menu.sessione();
        s.Dataset.Istanti = ListeIstanti(3);
        for (int i = 0; i < 3; ++i) {
            Veicolo v;
            v.Identificativo = 1;
            v.Istante = i * 0.1;
            s.Dataset.Istanti[size_t(i)].Voci.push_back({"1", v});
        }
        s.Dataset.EstensioneX = 50;
        s.Dataset.EstensioneY = 40;
        app.menu.findChild<QCheckBox*>("AnalisiAree_CHK")->setChecked(c.aree);
        app.menu.findChild<QLineEdit*>("Angolo_TXT")->setText(c.angolo);
        app.attiva("Analisi_singola_MEN");
        EXPECT_EQ(app.areeDiEnergiaTotale.isVisible(), c.aperta) << c.nome;
        EXPECT_FALSE(app.areeDiCollisione.isVisible()) << c.nome;
        EXPECT_EQ(finti.testi(QMessageBox::Warning).size(), c.errori) << c.nome;
        app.areeDiEnergiaTotale.close();
    }
}

TEST(Finestre, DetailsAreasCopiesGridSizeAndScaleAsTyped)
{
    Applicazione app;
    auto* lato = app.menu.findChild<QLineEdit*>("LatoArea_TXT");
    auto* scala = app.menu.findChild<QLineEdit*>("scala_TXT");
    lato->setText("7,5x");
    scala->setText("");
    app.attiva("Dettaglio_Aree_MEN");
    EXPECT_EQ(app.menu.sessione().ZoneLatoArea_TXT, "7,5x");
    EXPECT_EQ(app.menu.sessione().ZoneScala_TXT, "");
    app.dettaglioAree.close();
}

TEST(Finestre, InformationWindowOpensAndClosesAgain)
{
    // Counts the window's show and hide events: it must have been on screen, not just closed.
    struct Apparizioni : QObject {
        int mostrata = 0, nascosta = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            mostrata += e->type() == QEvent::Show;
            nascosta += e->type() == QEvent::Hide;
            return false;
        }
    } apparizioni;
    Applicazione app;
    app.informazioni.installEventFilter(&apparizioni);
    app.attiva("Informazioni_MEN");
    EXPECT_EQ(apparizioni.mostrata, 1);
    EXPECT_EQ(apparizioni.nascosta, 1);
    EXPECT_FALSE(app.informazioni.isVisible());
}

TEST(Finestre, InformationWindowIsBorderlessOrangeWithWhiteTitle)
{
    Tinformazioni info(nullptr);
    EXPECT_EQ(info.size(), QSize(770, 380));
    EXPECT_TRUE(info.windowFlags() & Qt::FramelessWindowHint);
    const QImage immagine = info.grab().toImage();
    ASSERT_EQ(immagine.size(), QSize(770, 380));
    EXPECT_EQ(immagine.pixelColor(765, 375), QColor(240, 127, 0));
    // Some of the title's letters are white, below the picture.
    int bianchi = 0;
    for (int y = 262; y < 318; ++y)
        for (int x = 40; x < 400; ++x)
            bianchi += immagine.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(bianchi, 200);
}

TEST(Finestre, AnimationWindowIsTheReplay)
{
    TAnimazione animazione(nullptr);
    EXPECT_EQ(animazione.windowTitle(), "Animazione");
    for (const char* nome : {"Vista_GRA", "Riproduci_BTN", "IndietroPasso_BTN", "AvantiPasso_BTN", "Velocita_LST",
                             "Tempo_SLI", "Tempo_LAB", "Veicoli_LAB", "Adatta_BTN", "SalvaFotogramma_BTN"})
        EXPECT_NE(animazione.findChild<QWidget*>(nome), nullptr) << nome;
    EXPECT_EQ(animazione.findChild<QLabel*>("Tempo_LAB")->text(), "No dataset loaded");
}
