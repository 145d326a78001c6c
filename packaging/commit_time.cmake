# The time of the commit that a release tarball is made from: git archive
# writes it in place of the format below (export-subst, in .gitattributes).
# In a checkout the history gives the time, and this stays as it is.
set(QUORVANE_COMMIT_TIME "$Format:%ct$")
