# Builds the include-root probes of src/CMakeLists.txt: every probe named in FAILING must fail to
# compile because its one include is not found; every probe in COMPILING must compile.
# cmake -DBUILD_DIR=<dir> -DFAILING=<probe,...> -DCOMPILING=<probe,...> -P CheckProbes.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" FAILING "${FAILING}")
string(REPLACE "," ";" COMPILING "${COMPILING}")
foreach(probe IN LISTS FAILING COMPILING)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${probe}
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(probe IN_LIST COMPILING)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${probe} should compile but did not:\n${output}")
        endif()
        message(STATUS "${probe}: compiles")
    elseif(result EQUAL 0)
        message(FATAL_ERROR "${probe} compiled: a library sees the headers of one above it")
    elseif(NOT output MATCHES "${probe}\\.cpp:1:[0-9]+: fatal error")
        # The probe is its one include line: an error there is the header not being found,
        # an error anywhere else is another fault.
        message(FATAL_ERROR "${probe} failed for another reason than a missing header:\n${output}")
    else()
        message(STATUS "${probe}: header not found, as it should be")
    endif()
endforeach()
