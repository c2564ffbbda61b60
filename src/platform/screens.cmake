# Text and graphics screens, palette, PNG pictures.
