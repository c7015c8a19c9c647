#include "analyses/AnalisiZone.h"
#include "analyses/Zone.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "OccorrenzeFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace {

using Cella = std::function<std::string(int c, int r)>;

/// A matrix file as the area windows write it: heading line, then one line per row with
/// the row's top edge and one value per column. Grid size 5 m.
void scriviGriglia(const std::string& path, int colonne, int righe, const Cella& cella)
{
    std::ofstream out(path, std::ios::binary);
    out << "Total";
    for (int c = 0; c < colonne; ++c) out << '\t' << c * 5;
    out << '\n';
    for (int r = 0; r < righe; ++r) {
        out << r * 5;
        for (int c = 0; c < colonne; ++c) out << '\t' << cella(c, r);
        out << '\n';
    }
}

/// The eight grid files over a 20 x 10 grid. Inside columns 10-12, rows 4-5: energy c + 10 r,
/// mean energy 0, 4 and 8 in three cells, largest 7,5 in one cell, dV 1,5, deaths 0,1000,
/// injuries 0,2000, one collision per cell. Outside: large values that must not be counted.
void scriviGriglie(const std::string& dir)
{
    auto dentro = [](int c, int r) { return c >= 10 && c <= 12 && r >= 4 && r <= 5; };
    auto griglia = [&](const char* nome, Cella valore, std::string fuori) {
        scriviGriglia(dir + "/" + nome, 20, 10,
                      [&](int c, int r) { return dentro(c, r) ? valore(c, r) : fuori; });
    };
    griglia("Aree energia totale Totale 3  L.0.txt",
            [](int c, int r) { return std::to_string(c + 10 * r) + ",0"; }, "1000,0");
    griglia("Aree energia media Totale 3  L.0.txt",
            [](int c, int r) { return r == 4 ? std::to_string(4 * (c - 10)) + ",0" : std::string("0,0"); }, "900,0");
    griglia("Aree energia max Totale 3  L.0.txt",
            [](int c, int r) { return c == 11 && r == 5 ? "7,5" : "2,5"; }, "800,0");
    griglia("Aree VettoreVelocita totale Totale 3  L.0.txt", [](int, int) { return "1,5"; }, "700,0");
    griglia("Aree VettoreVelocita media Totale 3  L.0.txt", [](int, int) { return "0,0"; }, "600,0");
    griglia("Aree Morti Totale 3  L.0.txt", [](int, int) { return "0,1000"; }, "0,9000");
    griglia("Aree Feriti Totale 3  L.0.txt", [](int, int) { return "0,2000"; }, "0,9000");
    griglia("Aree collisioni Totale 3  L.0.txt", [](int, int) { return "1,0"; }, "50,0");
}

Sessione sessioneConGriglie(const std::string& dir)
{
    Sessione s;
    s.Formato = NumberFormat::Comma;  // grid files are written with a comma
    s.CartellaAnalisiPrecedente = dir;
    s.Zone = {Zona{"Incrocio", 100, 40, 30, 20}, Zona{"Stretta", 0, 0, 4, 50}};
    return s;
}

std::string messaggioDi(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(AnalisiZone, CellRangeOfAZone)
{
    IntervalloCelle c = calcolaIntervalloCelle(Zona{"z", 100, 40, 30, 20}, 2, 5, NumberFormat::Point);
    EXPECT_EQ(c.c0, 10);
    EXPECT_EQ(c.c1, 12);
    EXPECT_EQ(c.r0, 4);
    EXPECT_EQ(c.r1, 5);
    EXPECT_FALSE(c.vuoto());
    EXPECT_TRUE(calcolaIntervalloCelle(Zona{"z", 100, 40, 9, 20}, 2, 5, NumberFormat::Point).vuoto());
    // Truncation toward zero: -0.5 cells is column 0, -1.5 cells column -1.
    EXPECT_EQ(calcolaIntervalloCelle(Zona{"z", -5, 0, 10, 10}, 2, 5, NumberFormat::Point).c0, 0);
    EXPECT_EQ(calcolaIntervalloCelle(Zona{"z", -15, 0, 10, 10}, 2, 5, NumberFormat::Point).c0, -1);
}

TEST(AnalisiZone, TableCombinesTheGridFilesOverTheZoneCells)
{
    CartellaTemporanea dir;
    scriviGriglie(dir.path());
    Sessione s = sessioneConGriglie(dir.path());
    analizzaZone(s);

    ASSERT_EQ(s.Tabella_Zone_TXT.size(), 6u);
    EXPECT_EQ(s.Tabella_Zone_TXT[4][0], "1");
    EXPECT_EQ(s.Tabella_Zone_TXT[5][0], "2");
    // Energy 336 = sum of c + 10 r; mean of 0, 4, 8 over the non-zero cells is 6; largest 7,5;
    // dV 6 x 1,5; deaths 6 x 0,1; injuries 6 x 0,2; their texts added; 6 collisions.
    // The narrow zone snaps to width 0 and gets 0 everywhere.
    EXPECT_EQ(righeTabellaZone(s),
              (std::vector<std::string>{
                  "Zone\tZone\tZone\tZone\tZone\tEnergy\tEnergy\tEnergy\tVector speed difference\t"
                  "Vector speed difference\tDead\tInjured\tDead+Injured\tCollision\tFlow\tTravel Time",
                  "Name\tX\tY\tWidth\tHeight\tTotal\tAverage\tMax\tTotal\tAverage\tSeatbelts\tSeatbelts\t"
                  "Seatbelts\tTotal\tTotal\tAverage",
                  "[]\t[m]\t[m]\t[m]\t[m]\t[J]\t[J]\t[J]\t[km/h]\t[km/h]\t[0-1]\t[0-1]\t[0-1]\t[]\t[v]\t[s]",
                  "Incrocio\t50\t20\t15\t10\t336\t6\t7,5\t9\t0\t0,6\t1,2\t1,8\t6\t0\t0",
                  "Stretta\t0\t0\t0\t25\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0",
              }));
    EXPECT_EQ(righeEsportazioneZone(s),
              (std::vector<std::string>{
                  "Zone_Name\tZone_X\tZone_Y\tZone_Width\tZone_Height\tEnergy_Total\tEnergy_Average\t"
                  "Energy_Max\tdV_Total\tdV_Average\tDead_Seatbelts\tInjured_Seatbelts\tDead_Injured\t"
                  "Collision\tFlow_Total\tTravel_Time",
                  "Incrocio\t50\t20\t15\t10\t336\t6\t7,5\t9\t0\t0,6\t1,2\t1,8\t6\t0\t0",
                  "Stretta\t0\t0\t0\t25\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0",
              }));

    // The two files hold exactly those lines.
    salvaTabellaZone(s, dir.file("tabella.txt"));
    esportaTabellaZone(s, dir.file("export.txt"));
    auto testo = [](const std::vector<std::string>& righe) {
        std::string t;
        for (const std::string& r : righe) t += r + "\n";
        return t;
    };
    EXPECT_EQ(leggiFile(dir.file("tabella.txt")), testo(righeTabellaZone(s)));
    EXPECT_EQ(leggiFile(dir.file("export.txt")), testo(righeEsportazioneZone(s)));

    // "Clear zones", then "Analyze zones": the three heading rows and no zone row.
    eliminaTutteLeZone(s);
    analizzaZone(s);
    EXPECT_EQ(s.Tabella_Zone_TXT.size(), 4u);
    EXPECT_EQ(righeEsportazioneZone(s).size(), 1u);
    EXPECT_EQ(s.Tabella_Zone_TXT[0][1], "Zone_Name");
}

TEST(AnalisiZone, MissingGridFileNamesTheFileAndWhereItComesFrom)
{
    CartellaTemporanea dir;
    scriviGriglie(dir.path());
    std::filesystem::remove(dir.file("Aree Feriti Totale 3  L.0.txt"));
    Sessione s = sessioneConGriglie(dir.path());
    s.Zone.erase(s.Zone.begin());  // an empty range still needs the file
    std::string msg = messaggioDi([&] { analizzaZone(s); });
    EXPECT_NE(msg.find("Aree Feriti Totale 3  L.0.txt"), std::string::npos) << msg;
    EXPECT_NE(msg.find("Analyze dangerous areas"), std::string::npos) << msg;

    Sessione vuota;
    vuota.Zone = {Zona{"z", 0, 0, 10, 10}};
    EXPECT_THROW(analizzaZone(vuota), IoError);
}

namespace {

// Answers the question of the zone analysis as a user would, and keeps what it was asked.
class SceltaRegistrata : public Interazione {
public:
    std::optional<std::string> risposta;
    std::vector<std::vector<std::string>> domande;
    std::optional<std::string> scegli(const std::string&, const std::vector<std::string>& voci) override
    {
        domande.push_back(voci);
        return risposta;
    }
};

// The eight grid files renamed to the set of another analysis ("T  L.E").
void rinominaInsieme(const std::string& dir, const std::string& insieme)
{
    for (const FileGrigliaZone* f : {&FileGrigliaQuantita[0], &FileGrigliaQuantita[1], &FileGrigliaQuantita[2],
                                     &FileGrigliaQuantita[3], &FileGrigliaQuantita[4], &FileGrigliaQuantita[5],
                                     &FileGrigliaQuantita[6], &FileGrigliaCollisioni}) {
        std::filesystem::rename(dir + "/" + f->Nome, dir + "/" + nomeFileGriglia(*f, insieme));
    }
}

} // namespace

// The grids of an analysis run with other texts are found by their names; the default set
// wins when present, a single set is read, and among several the user picks.
TEST(AnalisiZone, ReadsTheGridSetOfAnyAnalysis)
{
    const std::string incrocio = "Incrocio\t50\t20\t15\t10\t336\t6\t7,5\t9\t0\t0,6\t1,2\t1,8\t6\t0\t0";
    CartellaTemporanea dir;
    scriviGriglie(dir.path());
    rinominaInsieme(dir.path(), "2,5  L.100");
    EXPECT_EQ(insiemiGriglie(dir.path()), std::vector<std::string>{"2,5  L.100"});
    SceltaRegistrata ui;
    Sessione s = sessioneConGriglie(dir.path());
    s.Ui = &ui;
    analizzaZone(s);
    EXPECT_EQ(righeEsportazioneZone(s).at(1), incrocio);
    EXPECT_TRUE(ui.domande.empty());

    // A second set: the user is asked, and nothing is read when nobody answers.
    scriviGriglie(dir.path());
    rinominaInsieme(dir.path(), "4  L.0");
    const std::vector<std::string> due{"2,5  L.100", "4  L.0"};
    s.Tabella_Zone_TXT = tabellaZoneIniziale();
    try {
        analizzaZone(s);
        ADD_FAILURE() << "no set was chosen";
    } catch (const InsiemiGriglieMultipli& e) {
        EXPECT_EQ(e.insiemi(), due);
        EXPECT_NE(std::string(e.what()).find("\"2,5  L.100\", \"4  L.0\""), std::string::npos) << e.what();
    }
    EXPECT_EQ(ui.domande, std::vector<std::vector<std::string>>{due});
    EXPECT_EQ(s.Tabella_Zone_TXT.size(), 1u) << "the table is left as it was";
    ui.risposta = "2,5  L.100";
    analizzaZone(s);
    EXPECT_EQ(righeEsportazioneZone(s).at(1), incrocio);

    // Chosen beforehand (the command line's --grids): no question; a set not there is an error.
    ui.domande.clear();
    s.InsiemeGriglie = "4  L.0";
    analizzaZone(s);
    EXPECT_TRUE(ui.domande.empty());
    s.InsiemeGriglie = "3  L.0";
    EXPECT_NE(messaggioDi([&] { analizzaZone(s); }).find("no grid files of the set \"3  L.0\""), std::string::npos);

    // The default names, when there, are read without asking.
    s.InsiemeGriglie.clear();
    scriviGriglie(dir.path());
    analizzaZone(s);
    EXPECT_TRUE(ui.domande.empty());
    EXPECT_EQ(insiemiGriglie(dir.path()), (std::vector<std::string>{"2,5  L.100", "3  L.0", "4  L.0"}));
}

TEST(AnalisiZone, ZoneOutsideTheGridOrBadCellStopsWithAClearMessage)
{
    CartellaTemporanea dir;
    scriviGriglie(dir.path());
    struct Case { Zona zona; const char* attesa; };
    const Case cases[] = {
        {Zona{"Sinistra", -20, 0, 10, 10}, "first column"},
        {Zona{"Sopra", 0, -20, 10, 10}, "first row"},
        {Zona{"Destra", 190, 0, 20, 10}, "last column"},
        {Zona{"Sotto", 0, 90, 10, 20}, "last row"},
    };
    for (const Case& c : cases) {
        Sessione s = sessioneConGriglie(dir.path());
        s.Zone = {c.zona};
        std::string msg = messaggioDi([&] { analizzaZone(s); });
        EXPECT_NE(msg.find("'" + c.zona.Nome + "'"), std::string::npos) << msg;
        EXPECT_NE(msg.find(c.attesa), std::string::npos) << msg;
    }
    // The last cell of the grid is still inside.
    Sessione s = sessioneConGriglie(dir.path());
    s.Zone = {Zona{"Angolo", 190, 90, 10, 10}};
    EXPECT_NO_THROW(analizzaZone(s));

    scriviGriglia(dir.file("Aree energia max Totale 3  L.0.txt"), 20, 10,
                  [](int c, int r) { return c == 3 && r == 2 ? std::string("1.5") : std::string("0,0"); });
    s.Zone = {Zona{"z", 0, 0, 50, 50}};
    std::string msg = messaggioDi([&] { analizzaZone(s); });
    EXPECT_NE(msg.find("Aree energia max Totale 3  L.0.txt, line 4"), std::string::npos) << msg;
    EXPECT_NE(msg.find("'1.5'"), std::string::npos) << msg;
}

TEST(AnalisiZone, BadFieldStopsBeforeTheTableIsTouched)
{
    Sessione s;
    s.Zone = {Zona{"z", 0, 0, 10, 10}};
    s.CampiZone.deltaTempo_TXT = "uno";
    EXPECT_THROW(analizzaZone(s), CommandError);
    EXPECT_EQ(s.Tabella_Zone_TXT, tabellaZoneIniziale());
}

TEST(AnalisiZone, PreviousAnalysisKeepsTheFolderOfTheChosenImage)
{
    Sessione s;
    impostaAnalisiPrecedente(s, "/dati/Tabelle/Aree collisioni Totale 3  L.0.png");
    EXPECT_EQ(s.CartellaAnalisiPrecedente, "/dati/Tabelle");
    EXPECT_EQ(std::string(MessaggioAnalisiPrecedente),
              "Seleziona il file di una griglia qualsiasi nella cartella \"Tabelle\"\r\n\r\n"
              "Select any grid file in the \"Tabelle\" folder");
}

namespace {

/// A 1 x 1 m footprint with its top-left corner at (x, y).
Voce veicolo(int id, float x, float y)
{
    Voce v;
    v.Chiave = std::to_string(id);
    v.V.Identificativo = id;
    v.V.Spigoli = {PuntoF{x, y}, PuntoF{x + 1, y}, PuntoF{x + 1, y + 1}, PuntoF{x, y + 1}};
    return v;
}

/// Sessione with zones and a table ready for the flow count, datasets served from memory.
struct FlussoFixture {
    Sessione s;
    std::map<std::string, ListeIstanti> dataset;
    std::vector<std::string> caricati;

    FlussoFixture()
    {
        s.Dataset.CartellaDataset = "/dati";
        s.Zone = {Zona{"A", 20, 20, 20, 20}, Zona{"B", 100, 100, 20, 20}};  // 10-20 m and 50-60 m
        s.Tabella_Zone_TXT.resize(4 + s.Zone.size(), std::vector<std::string>(17, "0"));
    }
    CaricatoreDataset caricatore()
    {
        return [this](Sessione& ss, const std::string& path) {
            caricati.push_back(path);
            auto it = dataset.find(path);
            if (it == dataset.end()) throw ParseError(path + ", line 3: broken");
            ss.Dataset.Istanti = it->second;
        };
    }
};

} // namespace

TEST(FlussiZone, CornerInsideIncludesLeftAndTopEdgesOnly)
{
    const Zona z{"A", 20, 20, 20, 20};
    struct Case { float x, y; bool inside; };
    const Case cases[] = {{10, 10, true}, {19.99f, 19.99f, true}, {20, 15, false}, {15, 20, false},
                          {9.99f, 15, false}, {15, 9.99f, false}};
    for (const Case& c : cases) EXPECT_EQ(spigoloNellaZona(z, 2, c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST(FlussiZone, TimeRunsFromEntryToTheLastRecordOfTheVehicle)
{
    FlussoFixture f;
    ListeIstanti d(12);
    for (int i = 0; i < 12; ++i) {
        if (i <= 9) {
            // Enters at its 3rd instant (corner at 9,5 + 1 = 10,5), leaves at the 6th, last record the 10th.
            float x = i < 2 ? 0.f : (i < 5 ? 9.5f : 30.f);
            d[size_t(i)].Voci.push_back(veicolo(7, x, 12));
        }
        d[size_t(i)].Voci.push_back(veicolo(-1, 15, 15));  // placeholders never count
    }
    f.dataset["/dati/a.txt"] = d;
    f.s.Dataset.ListaFile = {"a.txt"};
    contaFlussiZone(f.s, 2, 0.5, f.caricatore());
    EXPECT_EQ(f.s.Tabella_Zone_TXT[4][15], "1");
    EXPECT_EQ(f.s.Tabella_Zone_TXT[4][16], "4");  // 8 instants x 0,5 s
    EXPECT_EQ(f.s.Tabella_Zone_TXT[5][15], "0");
    EXPECT_EQ(f.s.Tabella_Zone_TXT[5][16], "0");
    EXPECT_TRUE(f.s.Dataset.AnalisiMultiplaInCorso);
}

TEST(FlussiZone, FlowIsTheMeanPerDatasetRoundedHalfToEven)
{
    FlussoFixture f;
    // Zone A: vehicles 1, 2, 3 in the first dataset and 1, 5 in the second: 5 entries, 2,5 -> 2.
    // Zone B: vehicle 9 in the first, 9 and 10 in the second: 3 entries, 1,5 -> 2.
    ListeIstanti a(2), b(1);
    for (int id : {1, 2, 3}) a[0].Voci.push_back(veicolo(id, 12, 12));
    a[1].Voci.push_back(veicolo(9, 52, 52));
    for (int id : {1, 5}) b[0].Voci.push_back(veicolo(id, 12, 12));
    for (int id : {9, 10}) b[0].Voci.push_back(veicolo(id, 52, 52));
    f.dataset["/dati/a.txt"] = a;
    f.dataset["/dati/b.txt"] = b;
    f.s.Dataset.ListaFile = {"a.txt", "b.txt"};
    contaFlussiZone(f.s, 2, 1, f.caricatore());
    EXPECT_EQ(f.caricati, (std::vector<std::string>{"/dati/a.txt", "/dati/b.txt"}));
    EXPECT_EQ(f.s.Tabella_Zone_TXT[4][15], "2");
    EXPECT_EQ(f.s.Tabella_Zone_TXT[5][15], "2");
    EXPECT_EQ(f.s.Tabella_Zone_TXT[4][16], "1");
}

TEST(FlussiZone, EmptyListKeepsZeroAndAFailedLoadStops)
{
    FlussoFixture f;
    contaFlussiZone(f.s, 2, 1, f.caricatore());
    EXPECT_EQ(f.s.Tabella_Zone_TXT[4][15], "0");
    EXPECT_EQ(f.s.Tabella_Zone_TXT[4][16], "0");

    f.s.Dataset.ListaFile = {"rotto.txt"};
    EXPECT_THROW(contaFlussiZone(f.s, 2, 1, f.caricatore()), ParseError);
    EXPECT_EQ(f.s.Tabella_Zone_TXT[4][15], "0");
}
