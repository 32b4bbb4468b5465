# The server's tests once more on PostgreSQL: CTest starts a throw-away cluster before them and
# stops it afterwards. The API tests (every method's answers) run on both back ends; the
# Postgres* tests (same answers byte for byte, several server processes on one database) only here.
set(ORBILO_PG_STATE ${CMAKE_BINARY_DIR}/postgres-cluster)
set(ORBILO_PG_CLUSTER ${CMAKE_CURRENT_SOURCE_DIR}/server/postgres/cluster)
add_test(NAME server.postgres.start COMMAND ${ORBILO_PG_CLUSTER} start ${ORBILO_PG_STATE})
add_test(NAME server.postgres.stop COMMAND ${ORBILO_PG_CLUSTER} stop ${ORBILO_PG_STATE})
set_tests_properties(server.postgres.start PROPERTIES FIXTURES_SETUP postgres LABELS integration)
set_tests_properties(server.postgres.stop PROPERTIES FIXTURES_CLEANUP postgres LABELS integration)

gtest_discover_tests(orbilo_server_tests DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
  TEST_PREFIX "postgres."
  TEST_FILTER "AccountMethodsTest.*:AnswerBytesTest.*:CataloguePagesTest.*:ApiDispatchTest.*:CommonMethodsTest.*:CourseMethodsTest.*:NotebookMethodsTest.*:StudyMethodsTest.*:SignUpTest.*:Postgres*"
  PROPERTIES LABELS integration TIMEOUT 300 FIXTURES_REQUIRED postgres SKIP_RETURN_CODE 77
    ENVIRONMENT "ORBILO_TEST_POSTGRES=${ORBILO_PG_STATE}"
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
