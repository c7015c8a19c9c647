#include "TestSupport.h"

#include "model/NumberFormat.h"
#include "readers/LettoreKestrel.h"
#include "readers/LettoreSsam.h"
#include "readers/LettoreTrj.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

struct Lettore {
    const char* nome;
    std::function<DatasetLetto(const LetturaOpzioni&)> leggi;
};

// The KESTREL file with a gap gives a message with a number in it, which must keep its comma.
const Lettore kLettori[] = {
    {"kestrel", [](const LetturaOpzioni& o) { return leggiKestrel(fixture("kestrel_istanti.txt"), "2,5", o); }},
    {"kestrel gap", [](const LetturaOpzioni& o) { return leggiKestrel(fixture("kestrel_intervallo.txt"), "2", o); }},
    {"ssam", [](const LetturaOpzioni& o) { return leggiSsam(fixture("ssam_esempio.csv"), "2,5", nullptr, o); }},
    {"trj", [](const LetturaOpzioni& o) { return leggiTrj(fixture("trj/le_metri_104.trj"), "2,5", nullptr, o); }},
};

} // namespace

// A load that leaves the separator alone reads the same numbers, whatever the separator in force,
// and builds exactly the dataset of an ordinary load.
TEST(OpzioniLettura, WithoutTheSeparatorTheLoadIsTheSameAndTheSeparatorUntouched)
{
    for (const Lettore& l : kLettori) {
        NumberFormat::setDecimalSeparator(',');
        const std::string attesa = impronta(l.leggi(LetturaOpzioni{}));
        for (char inVigore : {'.', ','}) {
            NumberFormat::setDecimalSeparator(inVigore);
            LetturaOpzioni o;
            o.ImpostaSeparatore = false;
            EXPECT_EQ(impronta(l.leggi(o)), attesa) << l.nome << " with '" << inVigore << "' in force";
            EXPECT_EQ(NumberFormat::decimalSeparator(), inVigore) << l.nome;
        }
        NumberFormat::setDecimalSeparator('.');
        l.leggi(LetturaOpzioni{});
        EXPECT_EQ(NumberFormat::decimalSeparator(), ',') << l.nome << ": an ordinary load sets the comma";
    }
}

TEST(OpzioniLettura, ARaisedStopFlagAbandonsTheLoad)
{
    std::atomic<bool> annulla{false};
    LetturaOpzioni o;
    o.ImpostaSeparatore = false;
    o.Annulla = &annulla;
    for (const Lettore& l : kLettori) {
        NumberFormat::setDecimalSeparator('.');
        annulla = false;
        EXPECT_NO_THROW(l.leggi(o)) << l.nome;
        annulla = true;
        EXPECT_THROW(l.leggi(o), LetturaAnnullata) << l.nome;
        EXPECT_EQ(NumberFormat::decimalSeparator(), '.') << l.nome;
    }
}
