# Tests of the services part of src/platform.
