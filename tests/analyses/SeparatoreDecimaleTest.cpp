// A number typed with the decimal separator that is not in force is refused, and the message
// says which separator is expected, wherever the user types numbers.
#include "analyses/Frequenze.h"
#include "analyses/LetturaImpostazioni.h"
#include "analyses/SoglieLegenda.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

TEST(SeparatoreDecimale, RefusalSaysWhichSeparatorIsExpected)
{
    using NumberFormat::Comma;
    using NumberFormat::Point;
    struct Caso {
        const char* nome;
        std::function<void()> leggi;
        const char* atteso;  // in the message; empty: no note on the separator
    };
    auto impostazioni = [](const char* angolo, NumberFormat::Format formato) {
        return [=] {
            CampiImpostazioni campi;
            campi.Angolo_TXT = angolo;
            leggiImpostazioni(campi, formato);
        };
    };
    auto soglie = [](const char* prima, NumberFormat::Format formato) {
        return [=] {
            ClassiEnergia classi;
            CelleSoglie celle = soglieStandard();
            celle[0] = prima;
            impostaSoglie(classi, celle, formato);
        };
    };
    auto frequenze = [](const char* soglia, NumberFormat::Format formato) {
        return [=] {
            StatoFrequenze f;
            f.Formato = formato;
            f.Soglie_TAB.assign(1, RigaSoglia{"", "", soglia});
            analizzaFrequenze(f, 10, 10);
        };
    };
    const Caso casi[] = {
        {"setting, point typed under comma", impostazioni("2.5", Comma), "read with ','"},
        {"setting, comma typed under point", impostazioni("2,5", Point), "read with '.'"},
        {"setting, no separator at all", impostazioni("abc", Comma), ""},
        {"legend threshold", soglie("2100.5", Comma), "read with ','"},
        {"frequency threshold", frequenze("0.5", Comma), "read with ','"},
    };
    for (const Caso& c : casi) {
        try {
            c.leggi();
            ADD_FAILURE() << c.nome << ": accepted";
        } catch (const std::runtime_error& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find("is not a valid number"), std::string::npos) << c.nome << ": " << m;
            if (*c.atteso)
                EXPECT_NE(m.find(c.atteso), std::string::npos) << c.nome << ": " << m;
            else
                EXPECT_EQ(m.find("separator"), std::string::npos) << c.nome << ": " << m;
        }
    }
}
