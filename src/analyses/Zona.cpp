#include "analyses/Zona.h"
#include "model/Istanti.h"

TabellaZone tabellaZoneIniziale()
{
    return {{"", "Zone_Name", "Zone_X", "Zone_Y", "Zone_Width", "Zone_Height", "Energy_Total",
             "Energy_Average", "Energy_Max", "dV_Total", "dV_Average", "Dead_Seatbelts",
             "Injured_Seatbelts", "Dead_Injured", "Collision", "Flow_Total", "Travel_Time"}};
}

int trovaZona(const std::vector<Zona>& zone, std::string_view nome)
{
    for (size_t k = 0; k < zone.size(); ++k)
        if (equalsIgnoreCase(zone[k].Nome, nome)) return static_cast<int>(k);
    return -1;
}
