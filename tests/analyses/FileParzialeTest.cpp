// The partial result file: what a shard writes must reach the merge bit for bit, and a file
// that is not whole must never pass for one.
#include "analyses/FileParziale.h"
#include "base/Errors.h"
#include "../TestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Values that a text format or a careless conversion would change: NaN, -0, a subnormal,
// the largest float, text with a NUL and a line feed.
RisultatoParziale esempio()
{
    RisultatoParziale p;
    p.Contesto.Campi.TempoDistrazione_TXT = "2,5";
    p.Contesto.Campi.NonMostrareLaTabella = false;
    p.Contesto.Classi.SoglieEnergia[3] = 12345.678;
    p.Contesto.TipoSorgente = "KESTREL";
    p.Contesto.NomeIniziale = std::string("nome\0con\nNUL", 12);
    p.Contesto.EstensioneXIniziale = 310.25;
    p.Contesto.FormatoIniziale = NumberFormat::Comma;
    Ostacolo o;
    o.Tipo = "elastico";
    o.Orientamento = -0.0;
    o.Spigoli[2] = {1.5f, -2.25f};
    p.Contesto.Rete.Ostacoli = {o};
    p.Contesto.Rete.Archi.resize(2);
    p.Contesto.Elenco = {{"a.txt", 10, -5}, {"b.txt", 1u << 31, 1700000000123456789}};
    p.Posizione = 1;
    p.Caricato = true;
    p.NomeDataset = "b";
    p.Formato = NumberFormat::Comma;
    p.EstensioneX = 1e300;
    p.Passo = std::numeric_limits<double>::quiet_NaN();
    p.Apporto.NumCollisioniSX = 7;
    p.Apporto.CoppieAnalizzate = 1LL << 40;
    p.Apporto.EnergieDX = {std::numeric_limits<float>::denorm_min(), -0.0f, std::numeric_limits<float>::max()};
    p.Apporto.DurateRigidi = {std::nanf("")};
    p.Griglia = {{{3.5f, 4.5f}, 1234.5, 3, 17.25, 0.125f, 0.5f}};
    p.Punti = {{PuntoDisegno::Energia, {1, 2}, 0x00FF00}, {PuntoDisegno::Sbandamenti, {3, 4}, 0x0000FF}};
    RigaCollisione r;
    r.Chiave = "12";
    r.Urti[1].Trovato = true;
    r.Urti[1].ChiaveAltro = "13";
    r.Urti[1].Energia = 0.1;
    r.Urti[1].Punto = {7, 8};
    p.Righe = {r, r};
    p.DurataAnalisi = 123456789;
    return p;
}

} // namespace

TEST(FileParziale, ReadsBackBitForBit)
{
    const std::string byte = codificaParziale(esempio());
    const RisultatoParziale letto = decodificaParziale(byte, "x");
    // Encoding what was read gives the same bytes: nothing was lost or rounded on the way.
    EXPECT_EQ(codificaParziale(letto), byte);
    EXPECT_EQ(letto.Contesto.NomeIniziale, esempio().Contesto.NomeIniziale);
    EXPECT_TRUE(std::signbit(letto.Apporto.EnergieDX[1]));
    EXPECT_EQ(letto.Apporto.EnergieDX[0], std::numeric_limits<float>::denorm_min());
    EXPECT_TRUE(std::isnan(letto.Passo));
    EXPECT_EQ(letto.Griglia.at(0).Tipo, 3);
    EXPECT_EQ(letto.Punti.at(1).Su, PuntoDisegno::Sbandamenti);
    EXPECT_EQ(letto.Righe.at(1).Urti[1].ChiaveAltro, "13");
    EXPECT_EQ(letto.Contesto.Elenco.at(1).Modifica, 1700000000123456789);
}

// Every truncation and every single flipped bit is refused as a ParseError naming the file,
// never read as other numbers.
TEST(FileParziale, DamageIsRefused)
{
    const std::string byte = codificaParziale(esempio());
    auto rifiutato = [](const std::string& b) {
        try {
            decodificaParziale(b, "parte.lppart");
        } catch (const ParseError& e) {
            return std::string(e.what()).rfind("parte.lppart: ", 0) == 0;
        }
        return false;
    };
    for (size_t n = 0; n < byte.size(); ++n) ASSERT_TRUE(rifiutato(byte.substr(0, n))) << "truncated at " << n;
    for (size_t k = 0; k < byte.size(); ++k) {
        std::string b = byte;
        b[k] = char(b[k] ^ 0x10);
        ASSERT_TRUE(rifiutato(b)) << "bit flipped at " << k;
    }
    EXPECT_TRUE(rifiutato(byte + "x"));
}

// Another version is named as such, not reported as damage.
TEST(FileParziale, OtherVersionIsNamed)
{
    std::string byte = codificaParziale(esempio());
    const size_t versione = byte.find('\n') + 1;
    byte[versione] = char(VersioneParziale + 1);
    try {
        decodificaParziale(byte, "p");
        FAIL();
    } catch (const ParseError& e) {
        EXPECT_NE(std::string(e.what()).find("format version " + std::to_string(VersioneParziale + 1)),
                  std::string::npos)
            << e.what();
    }
}

// The shared part decides whether two partial results belong together: any setting, the list
// or the starting state changes it.
TEST(FileParziale, SharedPartTellsRunsApart)
{
    const ContestoParziale base = esempio().Contesto;
    std::vector<ContestoParziale> varianti(5, base);
    varianti[0].Campi.AnalisiAree = false;
    varianti[1].Classi.ColoriEnergia[9] = 1;
    varianti[2].Elenco[0].Modifica += 1;
    varianti[3].Rete.Archi.pop_back();
    varianti[4].FormatoIniziale = NumberFormat::Point;
    for (size_t k = 0; k < varianti.size(); ++k)
        EXPECT_NE(codificaContesto(varianti[k]), codificaContesto(base)) << k;
    RisultatoParziale altro = esempio();
    altro.Posizione = 0;
    altro.Apporto.EnergieDX.clear();
    EXPECT_EQ(codificaContesto(altro.Contesto), codificaContesto(base));
}

// The merge first reads only each file's start; a list or network longer than that start is
// read on until the shared part is whole, and gives what the full read gives.
TEST(FileParziale, HeaderOfALargeRunReadsLikeTheWholeFile)
{
    CartellaTemporanea cartella;
    for (size_t voci : {size_t(3), size_t(20000)}) {
        RisultatoParziale p = esempio();
        p.Contesto.Elenco.resize(voci, {"replicazione_con_un_nome_lungo.txt", 123456, 789});
        const std::string path = cartella.file("p.lppart");
        scriviParziale(path, p);
        const RisultatoParziale intestazione = leggiIntestazioneParziale(path);
        EXPECT_EQ(improntaContesto(intestazione.Contesto), improntaContesto(p.Contesto)) << voci;
        EXPECT_EQ(intestazione.Posizione, p.Posizione);
        EXPECT_TRUE(intestazione.Apporto.EnergieDX.empty());
        EXPECT_EQ(codificaParziale(leggiParziale(path)), codificaParziale(p));
    }
    // A file cut inside its shared part is refused, not waited on.
    RisultatoParziale p = esempio();
    p.Contesto.Elenco.resize(20000, {"x.txt", 1, 2});
    const std::string byte = codificaParziale(p);
    const std::string path = cartella.scrivi("corto.lppart", byte.substr(0, 100000));
    EXPECT_THROW(leggiIntestazioneParziale(path), ParseError);
}
