#include "TestSupport.h"

#include "base/NumberFormat.h"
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
    {"kestrel", [](const LetturaOpzioni& o) { return leggiKestrel(fixture("kestrel_istanti.txt"), o); }},
    {"kestrel gap", [](const LetturaOpzioni& o) { return leggiKestrel(fixture("kestrel_intervallo.txt"), o); }},
    {"ssam", [](const LetturaOpzioni& o) { return leggiSsam(fixture("ssam_esempio.csv"), nullptr, o); }},
    {"trj", [](const LetturaOpzioni& o) { return leggiTrj(fixture("trj/le_metri_104.trj"), nullptr, o); }},
};

} // namespace

// Every reader reports the comma as the format the session uses once its dataset is loaded.
TEST(OpzioniLettura, EveryReaderReportsTheCommaFormat)
{
    for (const Lettore& l : kLettori) EXPECT_EQ(l.leggi(LetturaOpzioni{}).Formato, NumberFormat::Comma) << l.nome;
}

TEST(OpzioniLettura, ARaisedStopFlagAbandonsTheLoad)
{
    std::atomic<bool> annulla{false};
    LetturaOpzioni o;
    o.Annulla = &annulla;
    for (const Lettore& l : kLettori) {
        annulla = false;
        EXPECT_NO_THROW(l.leggi(o)) << l.nome;
        annulla = true;
        EXPECT_THROW(l.leggi(o), LetturaAnnullata) << l.nome;
    }
}
