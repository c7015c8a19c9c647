// The README's pictures: walks through the example study as the walk-through tells a user to,
// and grabs each window as it stands. Run by scripts/readme-screenshots.sh under a virtual
// display, so that every picture in the README is of the build at hand.
//
//   readme-screenshots EXAMPLE_COPY OUT_DIR
//
// EXAMPLE_COPY is a writable copy of examples/roundabout (the analyses write beside the data).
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
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QTest>

#include <cstdio>

namespace {

class Giro {
public:
    Giro(const QString& esempio, const QString& uscita)
        : mEsempio(esempio), mUscita(uscita), informazioni(&w), animazione(&w), frequenze(&w), scalaLegenda(&w),
          areeDiCollisione(&w), areeDiEnergiaTotale(&w), dettaglioAree(&w), dettaglioAreeProprieta(&w)
    {
        w.impostaFinestre({&informazioni, &animazione, &frequenze, &scalaLegenda, &areeDiCollisione,
                           &areeDiEnergiaTotale, &dettaglioAree, &dettaglioAreeProprieta});
        w.setDialoghi(dialoghi);
        dialoghi.annullaSalvataggi = true;
        w.resize(1280, 860);
        w.show();
        attendi();
    }

    void esegui()
    {
        apri("CaricaTraiettorie_KESTREL_MEN", "kestrel/roundabout_seed41.txt");
        apri("Carica_Ostacoli_MEN", "network.txt");
        scatta(&w, "01-loaded");

        azione("Analisi_singola_MEN");
        scatta(&w, "02-single-analysis");

        azione("Mostra_Aree_Numero_Collisioni_MEN");
        scatta(&areeDiCollisione, "03-areas-collisions");
        areeDiCollisione.hide();
        azione("Mostra_Aree_Energia_Totale_MEN");
        scatta(&areeDiEnergiaTotale, "04-areas-energy");
        areeDiEnergiaTotale.hide();

        // The pooled run also writes the occurrence tables the frequency tool reads.
        w.findChild<QCheckBox*>("ValutaOccorrenze_CHK")->setChecked(true);
        azione("Analisi_multipla_MEN");
        scatta(&w, "05-multiple-analysis");

        azione("Dettaglio_Aree_MEN");
        dialoghi.risposta = mEsempio + "/kestrel/Tabelle/Aree collisioni Totale 3  L.0.png";
        dettaglioAree.ImpostaAnalisiPrecedente_IMGClick();
        dialoghi.risposta = mEsempio + "/zones.zon";
        dettaglioAree.ImportaZone_IMGClick();
        dettaglioAree.AnalizzaZone_IMGClick();
        scatta(&dettaglioAree, "06-zones");
        dettaglioAree.hide();

        azione("Frequenze_MEN");
        dialoghi.risposta = mEsempio + "/kestrel/Tabelle/Occorrenze - Energia 3 L.0.txt";
        frequenze.Apri_BTNClick();
        frequenze.SoglieBase_BNTClick();
        frequenze.Analisi_BTNClick();
        scatta(&frequenze, "07-frequency");
        frequenze.hide();

        for (const auto& m : dialoghi.messaggi)
            std::fprintf(stderr, "message: %s: %s\n", qPrintable(m.titolo), qPrintable(m.testo));
    }

private:
    static void attendi()
    {
        for (int i = 0; i < 5; ++i) {
            QApplication::processEvents();
            QTest::qWait(100);
        }
    }

    void azione(const char* nome)
    {
        QAction* a = w.findChild<QAction*>(nome);
        if (!a) {
            std::fprintf(stderr, "no action %s\n", nome);
            std::exit(1);
        }
        a->trigger();
        attendi();
    }

    void apri(const char* nome, const QString& relativo)
    {
        dialoghi.risposta = mEsempio + "/" + relativo;
        azione(nome);
    }

    void scatta(QWidget* finestra, const char* nome)
    {
        finestra->show();
        finestra->raise();
        attendi();
        const QString path = mUscita + "/" + nome + ".png";
        if (!finestra->grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            std::exit(1);
        }
        std::printf("%s\n", qPrintable(path));
    }

    QString mEsempio, mUscita;
    DialoghiFinti dialoghi;
    TMenuGEN w;
    Tinformazioni informazioni;
    TAnimazione animazione;
    TFrequenze frequenze;
    TScalaLegenda scalaLegenda;
    TAreeDiCollisione areeDiCollisione;
    TAreeDiEnergiaTotale areeDiEnergiaTotale;
    TDettaglioAree dettaglioAree;
    TDettaglioAree_Proprieta dettaglioAreeProprieta;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("LANTERN_PILOT_NO_SPLASH", "1");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: readme-screenshots EXAMPLE_COPY OUT_DIR\n");
        return 2;
    }
    QDir().mkpath(argv[2]);
    Giro giro(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    giro.esegui();
    return 0;
}
