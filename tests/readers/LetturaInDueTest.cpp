#include "TestSupport.h"

#include "base/NumberFormat.h"
#include "readers/LettoreKestrel.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const char* const kIntestazione =
    "titolo\n"
    "istante\tidentificativo\tPercorso\tIn_sorpasso\tGuidatore\tVelocit\xC3\xA0\tPeso\tVehicle_Width\t"
    "Vehicle_Height\tVehicle_RotationAngle\tVehicle_Corner_TopLeft_X\tVehicle_Corner_TopLeft_Y\t"
    "Vehicle_Corner_TopRight_X\tVehicle_Corner_TopRight_Y\tVehicle_Corner_BottomRight_X\t"
    "Vehicle_Corner_BottomRight_Y\tVehicle_Corner_BottomLeft_X\tVehicle_Corner_BottomLeft_Y\n"
    "[s]\t[]\t[]\t[]\t[]\t[km/h]\t[kg]\t[m]\t[m]\t[deg]\t[m]\t[m]\t[m]\t[m]\t[m]\t[m]\t[m]\t[m]\n";

// Rows of many instants at a step of 0,5 s: a few vehicles each, now and then a row whose time
// goes back (it joins the current instant), a skipped step, a blank line. `guasto(r, campo)`
// may replace the text of field `campo` of data row r.
std::string righe(int quante, const std::function<std::string(int, int, std::string)>& guasto = nullptr)
{
    std::string s = kIntestazione;
    int istante = 0;
    for (int r = 0; r < quante; ++r) {
        if (r % 3 == 0) istante += (r % 51 == 0) ? 2 : 1;
        const int tempo = (r % 17 == 5) ? istante - 1 : istante;
        const double x = 10 + (r * 37 % 101) * 0.25;
        const double y = 5 + (r * 53 % 89) * 0.5;
        std::vector<std::string> f = {
            NumberFormat::formatGeneral(tempo * 0.5, NumberFormat::Comma),
            std::to_string(r % 7 + 1),
            std::to_string(r % 3),
            r % 5 == 0 ? "True" : "False",
            r % 2 ? "prudente" : "\"con, virgola\"",
            NumberFormat::formatGeneral(30 + r * 0.37, NumberFormat::Comma),
            r % 4 == 0 ? "0" : NumberFormat::formatGeneral(1000 + r * 1.5, NumberFormat::Comma),
            "4,5",
            "1,8",
            NumberFormat::formatGeneral(r * 7.3 - 100, NumberFormat::Comma),
            NumberFormat::formatGeneral(x, NumberFormat::Comma), NumberFormat::formatGeneral(y, NumberFormat::Comma),
            NumberFormat::formatGeneral(x + 4.5, NumberFormat::Comma), NumberFormat::formatGeneral(y, NumberFormat::Comma),
            NumberFormat::formatGeneral(x + 4.5, NumberFormat::Comma), NumberFormat::formatGeneral(y + 1.8, NumberFormat::Comma),
            NumberFormat::formatGeneral(x, NumberFormat::Comma), NumberFormat::formatGeneral(y + 1.8 + r % 3, NumberFormat::Comma),
        };
        for (size_t k = 0; k < f.size(); ++k) {
            if (k > 0) s += '\t';
            s += guasto ? guasto(r, int(k), f[k]) : f[k];
        }
        s += r % 29 == 7 ? "\r\n\n" : "\n";
    }
    return s;
}

// The whole load, or its error message.
std::string leggi(const std::string& path, unsigned fili)
{
    LetturaOpzioni o;
    o.Fili = fili;
    try {
        return impronta(leggiKestrel(path, o));
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

} // namespace

// Read in two halves on two threads, a file gives exactly the load of one thread: the same
// instants, the same records in the same order, the same extents.
TEST(LetturaInDue, TwoHalvesGiveTheLoadOfOneThread)
{
    CartellaTemporanea dir;
    // Line breaks of every kind: the times of the later stretches are read from a line start
    // found in the middle of the file.
    auto interruzioni = [](std::string testo, const std::string& a) {
        std::string fuori;
        for (char c : testo) {
            if (c == '\n') fuori += a;
            else fuori += c;
        }
        return fuori;
    };
    for (int quante : {2, 3, 40, 700}) {
        for (const char* a : {"\n", "\r\n", "\r"}) {
            const std::string path = dir.scrivi("k.txt", interruzioni(righe(quante), a));
            const std::string uno = leggi(path, 1);
            ASSERT_EQ(uno.find("error"), std::string::npos) << uno;
            // Parts taken in turn by two, three and four threads.
            for (unsigned fili : {2u, 3u, 4u}) EXPECT_EQ(leggi(path, fili), uno) << quante << " rows, " << fili << " threads";
            EXPECT_EQ(leggi(path, 0), uno) << quante << " rows";
            // Every list is allocated once, at its final size: the peak stays at the records.
            LetturaOpzioni o;
            o.Fili = 2;
            const DatasetLetto r = leggiKestrel(path, o);
            for (const ListaIstante& lista : r.Dataset.Istanti) EXPECT_EQ(lista.Voci.capacity(), lista.Voci.size());
        }
    }
}

// The fault reported is the first in file order, whichever half holds it and whether it is a
// field of the row or a time that cannot be placed (those are found before the rows are read).
TEST(LetturaInDue, TheFirstFaultInFileOrderIsReported)
{
    CartellaTemporanea dir;
    const int kRighe = 700;
    // Data row r is on line r + 4 when no blank line came before it; the messages name lines.
    struct Caso {
        const char* nome;
        std::function<std::string(int, int, std::string)> guasto;
        const char* atteso;
    };
    const Caso casi[] = {
        {"a field late in the file", [](int r, int k, std::string t) { return r == 650 && k == 5 ? "x" : t; },
         "line 677, column 'Velocit\xC3\xA0': 'x' is not a valid number"},
        {"fields in both halves", [](int r, int k, std::string t) { return (r == 100 && k == 2) || (r == 600 && k == 5) ? "y" : t; },
         "column 'Percorso': 'y' is not a valid integer"},
        {"a field before a time that goes too far",
         [](int r, int k, std::string t) {
             if (r == 500 && k == 6) return std::string("z");
             if (r == 620 && k == 0) return std::string("9999999");
             return t;
         },
         "column 'Peso': 'z' is not a valid number"},
        {"a time that goes too far", [](int r, int k, std::string t) { return r == 620 && k == 0 ? "9999999" : t; },
         "jumps more than 1000000 time steps"},
        {"a bad time before a bad field", [](int r, int k, std::string t) {
             if (r == 400 && k == 0) return std::string("t");
             if (r == 600 && k == 5) return std::string("x");
             return t;
         }, "column 'istante': 't' is not a valid number"},
        {"a bad time early", [](int r, int k, std::string t) { return r == 60 && k == 0 ? "u" : t; },
         "line 66, column 'istante': 'u' is not a valid number"},
        {"bad times late, the first reported", [](int r, int k, std::string t) { return (r == 640 || r == 690) && k == 0 ? "v" : t; },
         "line 666, column 'istante': 'v' is not a valid number"},
        {"a short row late in the file", [](int r, int k, std::string t) { return r == 690 && k == 9 ? t + "\n" : t; },
         "the row has 10 fields"},
    };
    for (const Caso& c : casi) {
        const std::string path = dir.scrivi("e.txt", righe(kRighe, c.guasto));
        const std::string uno = leggi(path, 1);
        EXPECT_NE(uno.find(c.atteso), std::string::npos) << c.nome << ": " << uno;
        for (unsigned fili : {2u, 3u, 4u}) EXPECT_EQ(leggi(path, fili), uno) << c.nome << ", " << fili << " threads";
    }
}
