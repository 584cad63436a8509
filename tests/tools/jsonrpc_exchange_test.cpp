// The JSON-RPC 2.0 exchange with a Python client: jsonrpc_exchange.py sends
// the standard's cases through the built host's session JSONScript and
// checks every printed reply with Python's json. Beside it, the session
// example runs through the host and its replies are read the same way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/run_command.h"

namespace vorta {
namespace {

namespace fs = std::filesystem;

class JsonRpcExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vorta-exchange-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path dir_;
};

TEST_F(JsonRpcExchange, PythonClientChecksEveryReply) {
  std::string out;
  const int status = test_support::RunCommand("/usr/bin/python3 '" VORTA_TESTS_DIR "/jsonrpc_exchange.py' '" +
                                                  std::string(VORTA_HOST_PROGRAM) + "' '" + dir_.string() + "'",
                                              &out);
  EXPECT_EQ(status, 0) << out;
}

TEST_F(JsonRpcExchange, SessionExampleRuns) {
  std::string out;
  const std::string command = "cd '" + dir_.string() + "' && VORTA_DATA='" + dir_.string() + "' '" +
                              VORTA_HOST_PROGRAM + "' '" + VORTA_EXAMPLES_DIR + "/jsonrpc-session.json'";
  ASSERT_EQ(test_support::RunCommand(command, &out), 0) << out;
  const std::size_t at = out.find("Replies: ");
  ASSERT_NE(at, std::string::npos) << out;
  const std::string replies = out.substr(at + 9, out.find('\n', at) - at - 9);
  const std::string check =
      "/usr/bin/python3 -c 'import json,sys; r=json.loads(sys.argv[1]); "
      "assert [x[\"id\"] for x in r]==[1,2,3], r; assert r[0][\"result\"] is None; "
      "assert r[1][\"error\"][\"code\"]==-32601 and r[2][\"error\"][\"code\"]==-32021, r' '" +
      replies + "'";
  std::string errors;
  EXPECT_EQ(test_support::RunCommand(check, &errors), 0) << errors << out;
  EXPECT_NE(out.find("Read back: Dear reader, welcome!"), std::string::npos) << out;
}

}  // namespace
}  // namespace vorta
