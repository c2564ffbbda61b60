# Tests of the drawing effects.
