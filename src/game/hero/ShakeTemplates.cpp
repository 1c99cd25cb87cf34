/*
 * Fills one shake row from JSON by handing readRow a list that pairs each key with the struct
 * member it sets. The strings are the content's spelling: a member can be renamed freely, but a
 * changed string no longer names the key that existing rows use.
 */
#include "game/hero/ShakeTemplates.h"

#include "game/hero/RowCodec.h"
#include <nlohmann/json.hpp>

void engine::FieldCodec<game::ShakeTemplates>::read(const nlohmann::json& value, game::ShakeTemplates& out,
                                                    FieldReadContext& context) {
    using R = game::ShakeTemplates;
    using game::RowMember;
    game::readRow(value, out, context, RowMember<R, std::string>{"name", &R::name},
                  RowMember<R, glm::vec3>{"power", &R::power}, RowMember<R, glm::vec3>{"speed", &R::speed},
                  RowMember<R, glm::vec3>{"time", &R::time}, RowMember<R, glm::vec3>{"powerRot", &R::powerRot},
                  RowMember<R, glm::vec3>{"speedRot", &R::speedRot}, RowMember<R, glm::vec3>{"timeRot", &R::timeRot},
                  RowMember<R, bool>{"useDistance", &R::useDistance},
                  RowMember<R, float>{"maxDistance", &R::maxDistance});
}
