# Tests of the screens part of src/platform.
