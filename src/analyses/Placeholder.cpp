// Grows with the commands.
