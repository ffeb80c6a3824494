// Filled in with the display texts.
