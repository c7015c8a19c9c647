#include "analyses/Comandi.h"
#include "analyses/DopoAnalisi.h"
#include "base/Errors.h"

#include "../TestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Three instants of one vehicle: the run examines nothing, so it is quick.
void caricaPiccolo(Sessione& s, const std::string& path)
{
    const fs::path p(path);
    if (!fs::exists(p)) throw IoError("Cannot open '" + path + "'");
    const std::string file = p.filename().string();
    s.Dataset.NomeDataset = file.substr(0, file.size() - 4);
    s.Dataset.CartellaDataset = p.parent_path().string();
    s.Dataset.Istanti = ListeIstanti(3);
    for (int i = 0; i < 3; ++i) {
        Veicolo v;
        v.Identificativo = 1;
        v.Istante = i * 0.1;
        v.Velocita = 36;
        s.Dataset.Istanti[size_t(i)].Voci.push_back({"1", v});
    }
    s.Dataset.EstensioneX = 50;
    s.Dataset.EstensioneY = 40;
}

// The user ticks "Stop analysis" when the run reports its progress.
struct FermaAlPrimoAvanzamento : Interazione {
    Sessione* s = nullptr;
    void setPosition(long long) override { s->Campi.FermaAnalisi = true; }
};

enum class Esito { Completa, Fermata };

struct Caso {
    ModoAnalisi modo;
    bool analisiAree;
    Esito esito;
    DopoAnalisi atteso;
};

// Runs the command of the case on two datasets (one for the single analysis).
DopoAnalisi esegui(const Caso& c, const CartellaTemporanea& dati)
{
    Sessione s;
    FermaAlPrimoAvanzamento ferma;
    ferma.s = &s;
    if (c.esito == Esito::Fermata) s.Ui = &ferma;
    s.Campi.AnalisiAree = c.analisiAree;
    if (c.modo == ModoAnalisi::Singola) {
        caricaPiccolo(s, dati.file("a.txt"));
        return analisiSingola(s);
    }
    s.Dataset.CartellaDataset = dati.path();
    s.Dataset.ListaFile = {"a.txt", "b.txt"};
    s.Dataset.EstensioneX = 50;
    s.Dataset.EstensioneY = 40;
    s.Campi.AnalizzaFileSingolarmente = c.modo == ModoAnalisi::MultiplaSingolarmente;
    const DopoAnalisi dopo = analisiMultiplaCon(s, caricaPiccolo).Dopo;
    if (c.esito == Esito::Fermata) {
        EXPECT_NE(std::find(s.Console.begin(), s.Console.end(), "Analisi interrotta dall'utente"), s.Console.end())
            << "the run was not stopped";
    }
    return dopo;
}

} // namespace

TEST(DopoAnalisi, TotalEnergyAreasOpenAfterASingleOrPooledRunWithAreas)
{
    using M = ModoAnalisi;
    const DopoAnalisi aree = DopoAnalisi::MostraAreeEnergiaTotale, niente = DopoAnalisi::Niente;
    const Caso casi[] = {
        {M::Singola, true, Esito::Completa, aree},
        {M::Singola, false, Esito::Completa, niente},
        {M::Singola, true, Esito::Fermata, aree},
        {M::MultiplaCongiunta, true, Esito::Completa, aree},
        {M::MultiplaCongiunta, false, Esito::Completa, niente},
        // A stopped pooled run saved and drew what it analysed: it is shown like a whole one.
        {M::MultiplaCongiunta, true, Esito::Fermata, aree},
        {M::MultiplaCongiunta, false, Esito::Fermata, niente},
        // Each dataset's maps went to its own folder: nothing to show.
        {M::MultiplaSingolarmente, true, Esito::Completa, niente},
        {M::MultiplaSingolarmente, false, Esito::Completa, niente},
        {M::MultiplaSingolarmente, true, Esito::Fermata, niente},
    };
    for (const Caso& c : casi) {
        CartellaTemporanea dati;
        for (const char* f : {"a.txt", "b.txt"}) std::ofstream(dati.file(f)) << "";
        const std::string caso = "mode " + std::to_string(int(c.modo)) + ", areas " + std::to_string(c.analisiAree) +
                                 (c.esito == Esito::Fermata ? ", stopped" : "");
        EXPECT_EQ(dopoAnalisi(c.modo, c.analisiAree), c.atteso) << caso;
        EXPECT_EQ(esegui(c, dati), c.atteso) << caso;
    }
}

TEST(DopoAnalisi, AFailedRunThrowsInsteadOfSayingWhatComesNext)
{
    // The window acts only on a returned value: a failure leaves it as it was.
    CartellaTemporanea dati;
    std::ofstream(dati.file("a.txt")) << "";
    Sessione singola;
    caricaPiccolo(singola, dati.file("a.txt"));
    singola.Campi.Angolo_TXT = "quindici";
    EXPECT_THROW(analisiSingola(singola), std::runtime_error);

    Sessione congiunta;
    congiunta.Dataset.CartellaDataset = dati.path();
    congiunta.Dataset.ListaFile = {"a.txt", "manca.txt"};
    congiunta.Campi.Angolo_TXT = "quindici";
    EXPECT_THROW(analisiMultiplaCon(congiunta, caricaPiccolo), std::runtime_error);
}
