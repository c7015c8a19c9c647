#pragma once

#include <string>

/// What a file given without a kind (dropped on the window) opens as, told by its name and,
/// where the name is shared, by its content: "KESTREL" (.txt trajectories), "RETE" (.txt
/// with "rigido", "elastico" or "arco" lines), "SSAM" (.csv), "TRJ" (.trj), "SUMO" (FCD
/// .xml), "RETE_SUMO" (.net.xml or an XML whose root is <net>), "HIGHD" and "NGSIM" (.csv
/// with their headers); a trailing ".gz" is looked through. Throws IoError when the file
/// cannot be read, CommandError naming the file when it is none of these.
std::string riconosciTipoFile(const std::string& path);
