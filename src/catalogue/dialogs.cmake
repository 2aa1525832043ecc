target_sources(startora_gui PRIVATE
    TAddMod_form.h TAddMod_form.cpp
    Tdetalii_form.h Tdetalii_form.cpp
)
target_sources(startora_catalogue PRIVATE
    LinkValidation.h LinkValidation.cpp
)
