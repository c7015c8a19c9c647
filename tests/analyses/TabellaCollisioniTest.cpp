#include "analyses/TabellaCollisioni.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

RigheCollisione righeCasuali(size_t n)
{
    std::mt19937_64 rng(n);
    std::uniform_real_distribution<double> u(-1e6, 1e6);
    RigheCollisione righe(n);
    for (size_t k = 0; k < n; ++k) {
        RigaCollisione& r = righe[k];
        r.Istante = double(k) * 0.1;
        r.Chiave = std::to_string(k);
        r.Velocita = u(rng);
        r.Peso = u(rng);
        r.Urti[k % 3].Trovato = true;
        r.Urti[k % 3].ChiaveAltro = std::to_string(k + 1);
        r.Urti[k % 3].Energia = u(rng) * 1e-9;
        r.Urti[k % 3].Ec = u(rng);
    }
    return righe;
}

} // namespace

// Read by row, by cell or as a tab-joined line, every row must be the one formattaRiga gives,
// in its place and in the table's own format.
TEST(TabellaCollisioni, RowsCellsAndLinesAreFormattaRigaInOrder)
{
    for (size_t n : {size_t(0), size_t(1), size_t(20), size_t(4097)}) {
        const RigheCollisione righe = righeCasuali(n);
        const TabellaCollisioni tabella(righe, NumberFormat::Comma);
        ASSERT_EQ(tabella.righe(), n);
        ASSERT_EQ(tabella.collisioni().size(), n);
        for (size_t k = 0; k < n; ++k) {
            const RigaTabella attesa = formattaRiga(righe[k], NumberFormat::Comma);
            ASSERT_EQ(tabella.riga(k), attesa) << "row " << k << " of " << n;
            std::string linea;
            for (size_t c = 0; c < attesa.size(); ++c) {
                ASSERT_EQ(tabella.cella(k, c), attesa[c]) << "row " << k << " column " << c;
                linea += (c > 0 ? "\t" : "") + attesa[c];
            }
            std::string unita = "prima\n";
            tabella.aggiungiRiga(k, unita);
            ASSERT_EQ(unita, "prima\n" + linea) << "row " << k;
        }
    }
}

TEST(TabellaCollisioni, StartStateIsOneRowOfEmptyCells)
{
    const TabellaCollisioni vuota;
    ASSERT_EQ(vuota.righe(), 1u);
    EXPECT_TRUE(vuota.collisioni().empty());
    EXPECT_EQ(vuota.riga(0), RigaTabella{});
    EXPECT_EQ(vuota.cella(0, 37), "");
    std::string unita;
    vuota.aggiungiRiga(0, unita);
    EXPECT_EQ(unita, std::string(37, '\t'));
}

// A copy reads the same rows in the same format, and is not changed by what becomes of the
// rows it was made from.
TEST(TabellaCollisioni, CopiesShareTheRowsAndKeepTheFormat)
{
    RigheCollisione righe = righeCasuali(5);
    const TabellaCollisioni tabella(righe, NumberFormat::Point);
    const TabellaCollisioni copia = tabella;
    righe[0].Istante = 99;
    EXPECT_EQ(&copia.collisioni(), &tabella.collisioni());
    EXPECT_EQ(copia.formato(), NumberFormat::Point);
    EXPECT_EQ(copia.cella(1, 0), "0.1");
    EXPECT_EQ(copia.cella(0, 0), "0");
}

// Each column takes its value from its own field: the row's, or the hit's in its direction,
// empty for a direction without a hit. Every field has a value of its own here.
TEST(TabellaCollisioni, EachColumnShowsItsOwnField)
{
    RigaCollisione r;
    r.Istante = 1;
    r.Chiave = "a";
    r.Velocita = 2;
    r.Angolo = 3;
    r.Peso = 4;
    for (size_t d = 0; d < 2; ++d) {
        UrtoRiga& u = r.Urti[d];
        const double b = 100.0 * double(d);
        u.Trovato = true;
        u.ChiaveAltro = std::string("b") + std::to_string(d);
        u.Tempo = b + 10;
        u.VelocitaAltro = b + 11;
        u.AngoloAltro = b + 12;
        u.AngoloE = b + 13;
        u.Energia = b + 14;
        u.Durata = b + 15;
        u.Gravita = b + 16;
        u.PesoAltro = b + 17;
        u.Ee = b + 18;
        u.Ec = b + 19;
    }
    r.Urti[2].Tempo = 999;  // no hit: never shown
    const RigaTabella attesa{"1",   "a",   "2",   "3",   "10",  "b0",  "11",  "12",  "13",  "14",
                             "110", "b1",  "111", "112", "113", "114", "",    "",    "",    "",
                             "",    "",    "15",  "115", "",    "16",  "116", "",    "4",   "17",
                             "117", "",    "18",  "19",  "118", "119", "",    ""};
    EXPECT_EQ(formattaRiga(r, NumberFormat::Comma), attesa);
    const TabellaCollisioni tabella(RigheCollisione{r}, NumberFormat::Comma);
    for (size_t c = 0; c < attesa.size(); ++c) EXPECT_EQ(tabella.cella(0, c), attesa[c]) << "column " << c;
}
