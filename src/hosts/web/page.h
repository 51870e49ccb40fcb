// The functions that the page lends to the WebAssembly module; see page/main.js. Images and sounds
// are known by number, strings end in a zero, and colours are 0xRRGGBBAA.
#pragma once

#include <cstdint>

#define FROM_PAGE(name) __attribute__((import_module("page"), import_name(#name))) name

namespace web::page {

int FROM_PAGE(loadImage)(const char* file);
void FROM_PAGE(expectImage)(const char* file);  // starts to fetch it, for a loadImage to come
void FROM_PAGE(freeImage)(int image);
int FROM_PAGE(imageState)(int image);
double FROM_PAGE(imageWidth)(int image);
double FROM_PAGE(imageHeight)(int image);
bool FROM_PAGE(isSolid)(int image, int column, int row);

void FROM_PAGE(beginFrame)(std::uint32_t background);
void FROM_PAGE(clip)(double left, double top, double width, double height);
void FROM_PAGE(fill)(std::uint32_t color, double left, double top, double width, double height,
                     double alpha);
void FROM_PAGE(drawImage)(int image, double left, double top, double width, double height,
                          double alpha);
void FROM_PAGE(drawText)(const char* words, double size, std::uint32_t color, double x, double y,
                         double alpha);

int FROM_PAGE(loadSound)(const char* file);
void FROM_PAGE(freeSound)(int sound);
void FROM_PAGE(playSound)(int sound);
double FROM_PAGE(soundSeconds)(int sound);
void FROM_PAGE(silence)();

int FROM_PAGE(system)();  // as engine::System
void FROM_PAGE(openOutside)(const char* address);
void FROM_PAGE(openWebView)(const char* address);
void FROM_PAGE(placeWebView)(double left, double top, double width, double height);
void FROM_PAGE(closeWebView)();

}  // namespace web::page

#undef FROM_PAGE
