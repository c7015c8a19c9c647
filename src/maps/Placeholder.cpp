// Grows with the maps.
