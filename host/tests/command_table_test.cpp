/*
 * Checks how check_command turns a JSON message from the page into a command, the place it runs on
 * and its arguments, or into an error text for the page. Each case starts as raw JSON text, is
 * parsed by message() and then handed to check_command. The first two tests cover what is accepted
 * and how arguments left out are filled in. The last one fixes the exact error texts, which tell
 * an unknown command, a missing argument and one of the wrong type apart. The tests share no
 * state, so their order does not matter.
 */
#include "core/command_table.h"

#include <gtest/gtest.h>

namespace varnik {
namespace {

// Throws on text that is not JSON, so each case has to be well formed and wrong only in its shape
// or content.
nlohmann::json message(const char* text) { return nlohmann::json::parse(text); }

TEST(CommandTable, AcceptsEachCommandWithItsArguments) {
    // Besides the plain calls, these rows fix the lenient side of the table: "args" may be left
    // out when a command needs none, an argument the command does not know ("extra") does no harm,
    // an empty string counts as given, and body and token of api_call may be null.
    const std::tuple<const char*, Command, RunsOn> cases[] = {
        {R"({"cmd":"api_call","args":{"method":"GET","path":"/a","query":{},"body":null,"token":null}})",
         Command::kApiCall, RunsOn::kNetwork},
        {R"({"cmd":"upload_image","args":{"token":"t","purpose":"p","fileName":"","contentType":"image/png","dataB64":"AA=="}})",
         Command::kUploadImage, RunsOn::kNetwork},
        {R"({"cmd":"device_profile","args":{}})", Command::kDeviceProfile, RunsOn::kMainThread},
        {R"({"cmd":"device_profile"})", Command::kDeviceProfile, RunsOn::kMainThread},
        {R"({"cmd":"save_text_file","args":{"defaultName":"a.csv","contents":""}})",
         Command::kSaveTextFile, RunsOn::kDialog},
        {R"({"cmd":"app_version","args":{"extra":1}})", Command::kAppVersion, RunsOn::kMainThread},
        {R"({"cmd":"protect_secret","args":{"plain":"tok"}})", Command::kProtectSecret,
         RunsOn::kWorker},
        {R"({"cmd":"unprotect_secret","args":{"sealed":"x"}})", Command::kUnprotectSecret,
         RunsOn::kWorker},
        {R"({"cmd":"check_app_update","args":{}})", Command::kCheckAppUpdate, RunsOn::kWorker},
        {R"({"cmd":"install_app_update"})", Command::kInstallAppUpdate, RunsOn::kWorker},
    };
    for (const auto& [text, command, runs_on] : cases) {
        const auto call = check_command(message(text));
        // Ends the test on a refusal, because the lines below read value(). The error text is only
        // asked for when the assertion fails.
        ASSERT_TRUE(call.ok()) << text << ": " << call.error();
        EXPECT_EQ(call.value().command, command) << text;
        EXPECT_EQ(call.value().runs_on, runs_on) << text;
    }
}

TEST(CommandTable, OptionalArgumentsLeftOutBecomeNull) {
    const auto call = check_command(
        message(R"({"cmd":"api_call","args":{"method":"GET","path":"/a","query":{"k":"v"}}})"));
    ASSERT_TRUE(call.ok());
    // at() throws for a key that is not there, so this shows that the checked call really holds a
    // null under "body". Code that reads the arguments can rely on the key without testing for it
    // first.
    EXPECT_TRUE(call.value().args.at("body").is_null());
    EXPECT_TRUE(call.value().args.at("token").is_null());
    EXPECT_EQ(call.value().args.at("query"), (nlohmann::json{{"k", "v"}}));
}

TEST(CommandTable, RejectsHostileMessages) {
    // The rows follow the order of the checks: the message must be an object with a string "cmd",
    // the name must match exactly (case, a trailing space and one extra letter all count), "args"
    // must be an object, and then each argument is looked at. Absent and null differ: without
    // "method" it is reported missing, with "method":null its type is wrong. Query values must be
    // strings, so {"page":1} is refused where {"k":"v"} passes. A null token is fine for api_call
    // but not for upload_image, and "file_name" does not stand in for "fileName".
    const std::pair<const char*, const char*> cases[] = {
        {"null", "命令格式无效"},
        {"[]", "命令格式无效"},
        {R"("api_call")", "命令格式无效"},
        {R"({})", "命令格式无效"},
        {R"({"cmd":5})", "命令格式无效"},
        {R"({"cmd":null,"args":{}})", "命令格式无效"},
        {R"({"cmd":"check_app_updates","args":{}})", "未知命令"},
        {R"({"cmd":"install_app_update2"})", "未知命令"},
        {R"({"cmd":"API_CALL","args":{}})", "未知命令"},
        {R"({"cmd":"api_call ","args":{}})", "未知命令"},
        {R"({"cmd":"__proto__","args":{}})", "未知命令"},
        {R"({"cmd":"app_version","args":[]})", "命令 app_version 的参数格式无效"},
        {R"({"cmd":"app_version","args":"x"})", "命令 app_version 的参数格式无效"},
        {R"({"cmd":"api_call","args":{"path":"/a","query":{}}})", "命令 api_call 缺少参数 method"},
        {R"({"cmd":"api_call","args":{"method":null,"path":"/a","query":{}}})",
         "命令 api_call 的参数 method 类型无效"},
        {R"({"cmd":"api_call","args":{"method":"GET","path":1,"query":{}}})",
         "命令 api_call 的参数 path 类型无效"},
        {R"({"cmd":"api_call","args":{"method":"GET","path":"/a"}})",
         "命令 api_call 缺少参数 query"},
        {R"({"cmd":"api_call","args":{"method":"GET","path":"/a","query":null}})",
         "命令 api_call 的参数 query 类型无效"},
        {R"({"cmd":"api_call","args":{"method":"GET","path":"/a","query":{"page":1}}})",
         "命令 api_call 的参数 query 类型无效"},
        {R"({"cmd":"api_call","args":{"method":"GET","path":"/a","query":["x"]}})",
         "命令 api_call 的参数 query 类型无效"},
        {R"({"cmd":"api_call","args":{"method":"GET","path":"/a","query":{},"token":7}})",
         "命令 api_call 的参数 token 类型无效"},
        {R"({"cmd":"upload_image","args":{"token":null,"purpose":"p","fileName":"f","contentType":"c","dataB64":"AA=="}})",
         "命令 upload_image 的参数 token 类型无效"},
        {R"({"cmd":"upload_image","args":{"token":"t","purpose":"p","fileName":"f","contentType":"c"}})",
         "命令 upload_image 缺少参数 dataB64"},
        {R"({"cmd":"upload_image","args":{"token":"t","purpose":"p","file_name":"f","contentType":"c","dataB64":"AA=="}})",
         "命令 upload_image 缺少参数 fileName"},
        {R"({"cmd":"save_text_file","args":{"defaultName":"a.csv","contents":["a"]}})",
         "命令 save_text_file 的参数 contents 类型无效"},
        {R"({"cmd":"unprotect_secret","args":{"sealed":{}}})",
         "命令 unprotect_secret 的参数 sealed 类型无效"},
    };
    for (const auto& [text, expected] : cases) {
        const auto call = check_command(message(text));
        ASSERT_FALSE(call.ok()) << text;
        // Compares the whole text, so rewording a message in the table means changing its row here
        // too.
        EXPECT_EQ(call.error(), expected) << text;
    }
}

}  // namespace
}  // namespace varnik
