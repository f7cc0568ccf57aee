// Nothing to compile: this file only gives the shared precompiled Qt header a target to belong to.
