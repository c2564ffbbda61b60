# Tests of the terminal part of src/platform.
