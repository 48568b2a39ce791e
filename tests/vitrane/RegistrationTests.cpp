// libVitrane's registration against a stand-in host: this program provides
// the Node-API functions the library resolves when it is loaded, so that a
// failing napi_create_function can be seen, which no real Node.js produces on demand.

#include <dlfcn.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <node_api.h>

namespace {

struct Host {
  bool createFails = false;
  std::vector<std::string> created;     // name and length as passed
  std::vector<std::string> properties;  // names set on the exports
  napi_value function = reinterpret_cast<napi_value>(0xf00);
} host;

napi_env const env = reinterpret_cast<napi_env>(0xe4);
napi_value const exports = reinterpret_cast<napi_value>(0xe7);

using Register = napi_value (*)(napi_env, napi_value);

Register entry(const char* name) {
  static void* library = dlopen(VITRANE_ADDON, RTLD_NOW | RTLD_LOCAL);
  EXPECT_NE(library, nullptr) << dlerror();
  return library != nullptr ? reinterpret_cast<Register>(dlsym(library, name)) : nullptr;
}

class Registration : public ::testing::Test {
 protected:
  void SetUp() override { host = Host{}; }
};

TEST_F(Registration, PutsTheFunctionOnTheExports) {
  for (const char* name : {"registerModule", "napi_register_module_v1"}) {
    SCOPED_TRACE(name);
    host = Host{};
    Register registerModule = entry(name);
    ASSERT_NE(registerModule, nullptr);
    EXPECT_EQ(registerModule(env, exports), exports);
    EXPECT_EQ(host.created, std::vector<std::string>{"setPreventsActivation/21"});
    EXPECT_EQ(host.properties, std::vector<std::string>{"setPreventsActivation"});
  }
}

TEST_F(Registration, AFunctionThatCannotBeMadeIsLeftOut) {
  host.createFails = true;
  Register registerModule = entry("napi_register_module_v1");
  ASSERT_NE(registerModule, nullptr);
  EXPECT_EQ(registerModule(env, exports), exports);
  EXPECT_EQ(host.created.size(), 1u);
  EXPECT_TRUE(host.properties.empty());
}

}  // namespace

// The host's side of the calls registration makes; the rest are never reached here.
extern "C" {

napi_status napi_create_function(napi_env, const char* utf8name, size_t length, napi_callback, void* data,
                                 napi_value* result) {
  host.created.push_back(std::string(utf8name, length) + "/" + std::to_string(length) + (data ? "+data" : ""));
  if (host.createFails) return napi_generic_failure;
  *result = host.function;
  return napi_ok;
}

napi_status napi_set_named_property(napi_env, napi_value object, const char* utf8name, napi_value value) {
  if (object == exports && value == host.function) host.properties.push_back(utf8name);
  return napi_ok;
}

napi_status napi_get_cb_info(napi_env, napi_callback_info, size_t*, napi_value*, napi_value*, void**) {
  return napi_generic_failure;
}
napi_status napi_is_buffer(napi_env, napi_value, bool*) { return napi_generic_failure; }
napi_status napi_get_buffer_info(napi_env, napi_value, void**, size_t*) { return napi_generic_failure; }
napi_status napi_get_value_bool(napi_env, napi_value, bool*) { return napi_generic_failure; }
napi_status napi_get_boolean(napi_env, bool, napi_value*) { return napi_generic_failure; }

}  // extern "C"
