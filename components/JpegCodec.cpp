// SPDX-License-Identifier: MIT
#include "JpegCodec.h"

#include "PictureError.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace quindelo {

namespace {

// libjpeg's default error handler ends the process; this one jumps back to the caller with
// the message, and treats warnings (corrupt or truncated data) as errors too.
struct ErrorManager {
    jpeg_error_mgr pub; // must come first: libjpeg sees only this part
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr c) {
    auto* e = reinterpret_cast<ErrorManager*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}

void OnMessage(j_common_ptr c, int level) {
    if (level < 0) OnError(c); // a warning: the data is damaged
    // Trace messages (level >= 0) stay quiet.
}

void InstallErrorManager(ErrorManager& err) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.emit_message = OnMessage;
    err.message[0] = 0;
}

// Outcome of the C-level calls; lives in the caller's frame so nothing with a destructor sits
// in a frame that longjmp leaves.
struct DecodeJob {
    const uint8_t* data;
    unsigned long size;
    QImage* image;
    char message[JMSG_LENGTH_MAX];
    bool tooLarge;
};

bool RunDecode(DecodeJob* job) {
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    ErrorManager err;
    InstallErrorManager(err);
    cinfo.err = &err.pub;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        std::snprintf(job->message, sizeof job->message, "%s", err.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, job->data, job->size);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&cinfo);
    if (qint64(cinfo.output_width) * cinfo.output_height > kMaxPicturePixels) {
        job->tooLarge = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    *job->image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
    if (job->image->isNull()) {
        job->tooLarge = true;
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = job->image->scanLine(int(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

struct EncodeJob {
    const QImage* image; // RGB888
    int quality;
    unsigned char* buffer; // malloc()ed by libjpeg
    unsigned long size;
    char message[JMSG_LENGTH_MAX];
};

bool RunEncode(EncodeJob* job) {
    jpeg_compress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    ErrorManager err;
    InstallErrorManager(err);
    cinfo.err = &err.pub;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::snprintf(job->message, sizeof job->message, "%s", err.message);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &job->buffer, &job->size);
    cinfo.image_width = JDIMENSION(job->image->width());
    cinfo.image_height = JDIMENSION(job->image->height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo); // baseline, Huffman, YCbCr
    jpeg_set_quality(&cinfo, job->quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg does not write through the row pointer when compressing.
        JSAMPROW row = const_cast<JSAMPROW>(job->image->constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

QImage DecodeJpeg(const QByteArray& data, const QString& name) {
    QImage image;
    DecodeJob job{reinterpret_cast<const uint8_t*>(data.constData()),
                  static_cast<unsigned long>(data.size()),
                  &image,
                  {},
                  false};
    if (data.isEmpty()) throw PictureError(name.toStdString() + ": the JPEG file is empty");
    if (!RunDecode(&job)) {
        if (job.tooLarge) throw PictureError(name.toStdString() + ": the JPEG picture is too large");
        throw PictureError(name.toStdString() + ": not a readable JPEG picture (" + job.message + ")");
    }
    return image;
}

QByteArray EncodeJpeg(const QImage& image, int quality, const QString& name) {
    if (image.isNull()) throw PictureError(name.toStdString() + ": there is no picture to encode");
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    EncodeJob job{&rgb, quality, nullptr, 0, {}};
    const bool ok = RunEncode(&job);
    QByteArray out;
    if (ok) out = QByteArray(reinterpret_cast<const char*>(job.buffer), qsizetype(job.size));
    std::free(job.buffer);
    if (!ok)
        throw PictureError(name.toStdString() + ": cannot encode the JPEG picture (" + job.message + ")");
    return out;
}

} // namespace quindelo
