# Sourced by the tool tests: check NAME COMMAND... counts a passed or failed
# check; the test ends with the counts line ctest reads.
passed=0
failed=0
check() {  # check NAME COMMAND...
    local name=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
        echo "FAILED: $name"
    fi
}
