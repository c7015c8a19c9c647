#include "TestSupport.h"

#include "base/Errors.h"
#include "readers/TipoFile.h"

#include <gtest/gtest.h>

// The kind a dropped file opens as: by name where the name settles it, by content where
// two kinds share an extension (a KESTREL network and KESTREL trajectories are both .txt).
TEST(TipoFile, TellsEveryKindByNameAndContent)
{
    struct Caso {
        const char* nome;
        const char* contenuto;
        const char* atteso;
    };
    const Caso casi[] = {
        {"rete.txt", "RETE KESTREL\tx0\ty0\nrigido\t1\t2\t3\t4\t5\t6\t7\t8\t0\n", "RETE"},
        {"solo_archi.txt", "RETE\r\n\r\narco\t1\t2\t3\t4\t5\t6\t7\t8\r\n", "RETE"},
        {"elastici.TXT", "intestazione\nelastico\t1\t2\t3\t4\t5\t6\t7\t8\t0\n", "RETE"},
        {"traiettorie.txt",
         "TABELLA RISULTATI\nistante\tidentificativo\tPercorso\n[s]\t[]\t[]\n0,5\t1\tarco\n", "KESTREL"},
        {"vuoto.txt", "", "KESTREL"},
        {"ssam.csv", "SSAM trajectory export (CSV)\nScenario: x\n", "SSAM"},
        {"ngsim.csv", "Vehicle_ID,Frame_ID,Total_Frames,Local_X,Local_Y\n1,2,3,4,5\n", "NGSIM"},
        {"01_tracks.csv", "frame,id,x,y,width,height,xVelocity\n1,1,0,0,4,2,30\n", "HIGHD"},
        {"fcd.xml", "<?xml version=\"1.0\"?>\n<fcd-export>\n<timestep time=\"0\"/>\n</fcd-export>\n", "SUMO"},
        {"netstate.xml", "<netstate>\n</netstate>\n", "SUMO"},
        {"rete_senza_nome.xml", "<?xml version=\"1.0\"?>\n<!-- generated -->\n<net version=\"1.9\">\n</net>\n",
         "RETE_SUMO"},
        {"incrocio.net.xml", "<net version=\"1.9\"></net>", "RETE_SUMO"},
        {"incrocio.net.xml.gz", "not read: the name settles it", "RETE_SUMO"},
        {"binario.trj", "\x01\x02", "TRJ"},
    };
    CartellaTemporanea cartella;
    for (const Caso& c : casi) {
        const std::string path = cartella.scrivi(c.nome, c.contenuto);
        EXPECT_EQ(riconosciTipoFile(path), c.atteso) << c.nome;
    }
}

TEST(TipoFile, RefusesOtherFilesNamingThem)
{
    CartellaTemporanea cartella;
    const std::string immagine = cartella.scrivi("mappa.png", "\x89PNG");
    try {
        riconosciTipoFile(immagine);
        FAIL() << "a picture was taken for data";
    } catch (const CommandError& e) {
        EXPECT_NE(std::string(e.what()).find(immagine), std::string::npos) << e.what();
    }
    EXPECT_THROW(riconosciTipoFile((cartella.path() / "manca.txt").string()), IoError);
}
