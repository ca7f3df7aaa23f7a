// Keeps the game library non-empty while the first subsystems are written.
