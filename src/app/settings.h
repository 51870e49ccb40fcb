// Whatever a publisher would change: identifiers, links and the texts of the share mail.
#pragma once

#include <array>
#include <string_view>

namespace brivano::settings {

// An empty identifier turns its advertisements off.
inline constexpr std::string_view adApplicationId = "brivano";
inline constexpr std::string_view adBannerUnitId = "brivano/banner";
inline constexpr std::string_view adFullScreenUnitId = "brivano/pantalla-completa";

// The App Store issues this number on publication. Until then it names nobody's app.
inline constexpr std::string_view iosStoreId = "0000000000";
inline constexpr std::string_view androidPackage = "com.oltesca.brivano";
inline constexpr std::string_view adFreeAndroidPackage = "com.oltesca.brivanoHD";
inline constexpr std::array<std::string_view, 2> androidStores{"google", "amazon"};

inline constexpr std::array<std::string_view, 1> mailRecipients{""};
inline constexpr std::string_view mailSubject = "Brivano. Me encanta esta App!";
inline constexpr std::string_view mailBody =
    "¡Hola! Te recomiendo Brivano, una aplicación estupenda para conocer las letras y aprender a "
    "leer jugando. Es muy educativa y a los niños les encanta. Puedes descargarla para iPad y "
    "iPhone en https://apps.apple.com/app/id0000000000 y para Android en "
    "https://play.google.com/store/apps/details?id=com.oltesca.brivano";
static_assert(mailBody.ends_with(androidPackage), "the mail recommends this app");

inline constexpr std::string_view webPage = "https://www.facebook.com/brivanoapp";

}  // namespace brivano::settings
