"""The sound modes: program, combination and multi tables, the tone-adjust templates and the
sound-mode init images."""
from tablelib.rows import Family

from . import combination, init_images, multi, pcm_osc, program, tessel_osc, tone_adjust

IMAGE_COUNT = 12


def family():
    tables = program.tables() + pcm_osc.tables() + tessel_osc.tables() + tone_adjust.tables()
    tables += combination.tables() + multi.tables()
    built = {}

    def image(i):
        def build(registry):
            if "all" not in built:
                built["all"] = init_images.images(registry)
                assert len(built["all"]) == IMAGE_COUNT
            return built["all"][i]
        return build
    return Family([], tables, [image(i) for i in range(IMAGE_COUNT)])
