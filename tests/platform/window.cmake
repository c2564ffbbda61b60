# Tests of the window part of src/platform.
