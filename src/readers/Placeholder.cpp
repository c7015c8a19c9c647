// Grows with the readers.
