// LurrinUI: loading the tilesheet and drawing skinned pieces with flat fall-backs.
#include "ui/LurrinUI.h"

#include "core/LogFormat.h"
#include "core/Logger.h"
#include "ui/UiTextures.h"

#include <algorithm>
#include <cstdint>

namespace {

// The progress bar's art in sheet pixels: left cap, middle, right cap over one band of rows.
constexpr float kBarLeft = 128.0f;
constexpr float kBarLeftCapEnd = 138.0f;
constexpr float kBarRightCapStart = 214.0f;
constexpr float kBarRight = 224.0f;
constexpr float kBarTop = 194.0f;
constexpr float kBarBottom = 222.0f;
constexpr float kBarArtHeight = kBarBottom - kBarTop;            // 28
constexpr float kBarArtCap = kBarLeftCapEnd - kBarLeft;          // 10
constexpr float kBarArtInset = 4.0f;                             // the art's frame is 4 of its 28 rows
constexpr float kBarHighlightShare = 0.42f;                      // the sheen covers the fill's top 42 %
constexpr float kMaxCorner = 15.5f;  // under half a tile, so the four corner pieces never meet

constexpr float kHeldTint = 0.82f;
constexpr float kHoverTint = 1.12f;

// File-level state: one skin per process.
bool g_Attempted = false;         // set by the first Load, success or not; cleared by Unload
unsigned int g_Texture = 0;       // the sheet's GL texture; 0 = none
int g_SheetWidth = 0;             // decoded size, pixels
int g_SheetHeight = 0;
UiTextures::TextureProcs g_Gl;    // this module's own texture entry points

ImTextureRef SheetTexture() {
    return ImTextureRef(static_cast<ImTextureID>(g_Texture));
}

// One textured piece: screen rectangle and sheet rectangle in pixels.
struct Piece {
    ImVec2 min, max;
    ImVec2 srcMin, srcMax;
};

// Adds the pieces that have a positive size as one run of quads on the sheet's texture.
void AddPieces(ImDrawList* drawList, const Piece* pieces, int count, ImU32 tint) {
    int visible = 0;
    for (int i = 0; i < count; ++i) {
        if (pieces[i].max.x > pieces[i].min.x && pieces[i].max.y > pieces[i].min.y) ++visible;
    }
    if (visible == 0) return;
    const float invW = 1.0f / static_cast<float>(g_SheetWidth);
    const float invH = 1.0f / static_cast<float>(g_SheetHeight);
    drawList->PushTexture(SheetTexture());
    drawList->PrimReserve(visible * 6, visible * 4);
    for (int i = 0; i < count; ++i) {
        const Piece& p = pieces[i];
        if (!(p.max.x > p.min.x && p.max.y > p.min.y)) continue;
        drawList->PrimRectUV(p.min, p.max, ImVec2(p.srcMin.x * invW, p.srcMin.y * invH),
                             ImVec2(p.srcMax.x * invW, p.srcMax.y * invH), tint);
    }
    drawList->PopTexture();
}

void LogLoaded(const std::string& path) {
    Logger::Log(LogLevel::INFO, LogFormat("[LurrinUI] Loaded tilesheet {} ({}x{})", path, g_SheetWidth, g_SheetHeight));
}

} // namespace

namespace LurrinUI {

void Load(const std::string& baseDir) {
    if (g_Attempted) return;
    g_Attempted = true;
    if (!g_Gl.Fetch()) {
        Logger::Log(LogLevel::ERROR, "[LurrinUI] Failed to load GL procs \xE2\x80\x94 Lurrin UI disabled");
        return;
    }
    const std::string path = baseDir + kSheetPath;
    const UiTextures::Image sheet = UiTextures::Decode(path);
    if (!sheet.Loaded()) {
        Logger::Log(LogLevel::ERROR, LogFormat("[LurrinUI] Could not load tilesheet: {}", path));
        return;
    }
    // The layout reads tiles up to column 9 and the bar art down to row 222: a smaller sheet would
    // be sampled outside its edges (wrapped or clamped garbage), so it counts as no sheet at all.
    if (sheet.width < kMinSheetWidth || sheet.height < kMinSheetHeight) {
        Logger::Log(LogLevel::ERROR, LogFormat("[LurrinUI] Tilesheet {} is {}x{} \xE2\x80\x94 expected at least {}x{}",
                                               path, sheet.width, sheet.height, kMinSheetWidth, kMinSheetHeight));
        return;
    }
    const unsigned int texture =
        g_Gl.Upload(sheet.pixels.get(), sheet.width, sheet.height, UiTextures::kNearest, UiTextures::kNearest);
    if (texture == 0) {
        Logger::Log(LogLevel::ERROR, LogFormat("[LurrinUI] Tilesheet {} ({}x{}) could not be uploaded (largest texture {})",
                                               path, sheet.width, sheet.height, g_Gl.MaxTextureSize()));
        return;
    }
    g_Texture = texture;
    g_SheetWidth = sheet.width;
    g_SheetHeight = sheet.height;
    LogLoaded(path);
}

void Unload() {
    if (!g_Attempted || !g_Gl.CanDelete()) return;
    g_Gl.Delete(g_Texture);
    g_Texture = 0;
    g_Attempted = false;
}

bool IsLoaded() {
    return g_Attempted && g_Texture != 0 && g_SheetWidth > 0 && g_SheetHeight > 0;
}

ImU32 ScaleTint(ImU32 tint, float factor) {
    ImU32 result = tint & IM_COL32_A_MASK;
    for (const int shift : {IM_COL32_R_SHIFT, IM_COL32_G_SHIFT, IM_COL32_B_SHIFT}) {
        const float channel = static_cast<float>((tint >> shift) & 0xFFu) * factor;
        const ImU32 scaled = std::min(static_cast<ImU32>(channel), ImU32{255});
        result |= scaled << shift;
    }
    return result;
}

void DrawNineSlice(ImDrawList* drawList, ImVec2 min, ImVec2 max, TileCoord tile, float corner, ImU32 tint) {
    if (!drawList) return;
    if (!IsLoaded()) {
        drawList->AddRectFilled(min, max, kFlatPanelFill, 4.0f);
        drawList->AddRect(min, max, kFlatPanelOutline, 4.0f, 0, 1.0f);
        return;
    }
    float k = std::min({(max.y - min.y) * 0.5f, (max.x - min.x) * 0.5f, kMaxCorner, corner});
    if (k < 0.0f) k = 0.0f;

    const float x[4] = {min.x, min.x + k, max.x - k, max.x};
    const float y[4] = {min.y, min.y + k, max.y - k, max.y};
    const float tileX = static_cast<float>(tile.col * kTileSize);
    const float tileY = static_cast<float>(tile.row * kTileSize);
    const float tileSize = static_cast<float>(kTileSize);
    // The corners take k texels of the tile, as many as they cover on screen: drawn 1:1.
    const float a[4] = {tileX, tileX + k, tileX + tileSize - k, tileX + tileSize};
    const float b[4] = {tileY, tileY + k, tileY + tileSize - k, tileY + tileSize};

    Piece pieces[9];
    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            pieces[count++] = {ImVec2(x[col], y[row]), ImVec2(x[col + 1], y[row + 1]), ImVec2(a[col], b[row]),
                               ImVec2(a[col + 1], b[row + 1])};
        }
    }
    AddPieces(drawList, pieces, count, tint);
}

bool DrawButton(const char* id, const char* label, ImVec2 size, TileCoord tile, ImU32 tint, ImU32 textColour,
                float corner) {
    const ImVec2 labelSize = ImGui::CalcTextSize(label);
    if (size.x <= 0.0f) size.x = labelSize.x + 24.0f;
    if (size.y <= 0.0f) size.y = labelSize.y + 14.0f;

    const ImVec2 p = ImGui::GetCursorScreenPos();
    const bool clicked = ImGui::InvisibleButton(id, size);
    const bool hovered = ImGui::IsItemHovered();
    const bool held = ImGui::IsItemActive();

    const float factor = held ? kHeldTint : (hovered ? kHoverTint : 1.0f);
    ImDrawList* drawList = ImGui::GetWindowDrawList();
    DrawNineSlice(drawList, p, ImVec2(p.x + size.x, p.y + size.y), tile, corner, ScaleTint(tint, factor));
    const ImVec2 textPos(p.x + (size.x - labelSize.x) * 0.5f, p.y + (size.y - labelSize.y) * 0.5f + (held ? 1.0f : 0.0f));
    drawList->AddText(textPos, textColour, label);
    return clicked;
}

void DrawWindowFrame(TileCoord tile, float corner, ImU32 tint, float pad) {
    const ImVec2 pos = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    DrawNineSlice(ImGui::GetWindowDrawList(), ImVec2(pos.x - pad, pos.y - pad),
                  ImVec2(pos.x + size.x + pad, pos.y + size.y + pad), tile, corner, tint);
}

void DrawProgressBar(ImDrawList* drawList, ImVec2 min, ImVec2 max, float fraction, ImU32 fillColour, ImU32 tint) {
    if (!drawList) return;
    const float h = max.y - min.y;
    const float w = max.x - min.x;
    if (h <= 0.0f || w <= 0.0f) return;
    // Written so that NaN lands on 0 as well.
    fraction = fraction > 0.0f ? std::min(fraction, 1.0f) : 0.0f;

    if (IsLoaded()) {
        float cap = h * kBarArtCap / kBarArtHeight;
        if (cap * 2.0f > w) cap = w * 0.5f;
        const Piece pieces[3] = {
            {min, ImVec2(min.x + cap, max.y), ImVec2(kBarLeft, kBarTop), ImVec2(kBarLeftCapEnd, kBarBottom)},
            {ImVec2(min.x + cap, min.y), ImVec2(max.x - cap, max.y), ImVec2(kBarLeftCapEnd, kBarTop),
             ImVec2(kBarRightCapStart, kBarBottom)},
            {ImVec2(max.x - cap, min.y), max, ImVec2(kBarRightCapStart, kBarTop), ImVec2(kBarRight, kBarBottom)},
        };
        AddPieces(drawList, pieces, 3, tint);
    } else {
        drawList->AddRectFilled(min, max, kFlatBarBase, 0.3f * h);
    }

    const float m = h * kBarArtInset / kBarArtHeight;
    const float fillWidth = (w - 2.0f * m) * fraction;
    if (fillWidth > 0.5f) {
        const ImVec2 fillMin(min.x + m, min.y + m);
        drawList->AddRectFilled(fillMin, ImVec2(fillMin.x + fillWidth, max.y - m), fillColour);
        drawList->AddRectFilled(fillMin, ImVec2(fillMin.x + fillWidth, fillMin.y + kBarHighlightShare * (h - 2.0f * m)),
                                kBarHighlight);
    }
}

} // namespace LurrinUI
